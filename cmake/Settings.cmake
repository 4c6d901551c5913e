# Build settings of the program. Every one is a cache variable so a build (or a test build)
# can replace it with -D...

set(TORVANE_APP_TITLE "Torvane" CACHE STRING "Application title")

# Offset by which every stored dictionary text is shifted (signed 16-bit), chosen by
# measurement ("torvane-dict offsets" over the default dictionary's 194,539 candidate
# rows, glossary and CC-CEDICT): the rows whose texts survive encoding and decoding
#   -4: 193,018   -3: 193,390   -2: 193,543   -1: 193,607 (932 lost)
#   +1: 189,360   +2: 183,227   +3: 179,606   +4: 174,570
# A positive shift pushes the last ASCII characters past 0x7F, where code page 936 has
# no single-byte characters; -1 loses the fewest rows. Rows that would not survive are
# left out of a dictionary, never stored damaged.
set(TORVANE_SHIFT_OFFSET "-1" CACHE STRING "Shift offset of the stored dictionary texts")

# Scheme and host of the links inside the result page.
set(TORVANE_SITE_URL "http://www.torvane.cn" CACHE STRING "The maker's web site (forum and acknowledgements)")
set(TORVANE_COMMUNITY_URL "http://www.kestrelhall.com" CACHE STRING "Home page of the community site")

# Scheme and host of the online services the window navigates to.
set(TORVANE_WELCOME_HOST "http://www.torvane.cn" CACHE STRING "Server of the online welcome page")
set(TORVANE_CIBA_HOST "http://dict.iciba.com" CACHE STRING "Server of the online dictionary widget")
set(TORVANE_GOOGLE_HOST "http://translate.google.com" CACHE STRING "Server of the translation page")
set(TORVANE_BAIDU_HOST "http://www.baidu.com" CACHE STRING "Server of the web search")
