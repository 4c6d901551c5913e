# Build settings of the program. Every one is a cache variable so a build (or a test build)
# can replace it with -D...

set(TORVANE_APP_TITLE "Torvane" CACHE STRING "Application title")

# Offset by which every stored dictionary text is shifted (signed 16-bit). See
# docs in src/lookup/ShiftOffset.h for how the value was chosen.
set(TORVANE_SHIFT_OFFSET "-1" CACHE STRING "Shift offset of the stored dictionary texts")

# Scheme and host of the links inside the result page.
set(TORVANE_SITE_URL "http://www.torvane.cn" CACHE STRING "The maker's web site (forum and acknowledgements)")
set(TORVANE_COMMUNITY_URL "http://www.kestrelhall.com" CACHE STRING "Home page of the community site")

# Scheme and host of the online services the window navigates to.
set(TORVANE_WELCOME_HOST "http://www.torvane.cn" CACHE STRING "Server of the online welcome page")
set(TORVANE_CIBA_HOST "http://dict.iciba.com" CACHE STRING "Server of the online dictionary widget")
set(TORVANE_GOOGLE_HOST "http://translate.google.com" CACHE STRING "Server of the translation page")
set(TORVANE_BAIDU_HOST "http://www.baidu.com" CACHE STRING "Server of the web search")
