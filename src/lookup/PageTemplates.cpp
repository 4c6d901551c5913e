/*
 * Builds the fixed HTML around the entries of the result page, once, and hands out the same object
 * from then on. MakeTemplates widens the two link hosts, puts them into the markup and joins the
 * lines through Lines. The head and the tail are two halves of one document: elements left open by
 * HeadText are closed by EndText, so a change to the nesting of one needs the matching change in
 * the other.
 */
#include "PageTemplates.h"

#include <initializer_list>
#include <string_view>

#include "LookupSettings.h"

namespace torvane {
namespace {

// The hosts are ASCII build settings; widen them for the UTF-16 templates.
std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Ends each line with CR LF, the last one included, so whatever follows the text starts on a line
// of its own. An empty string gives a blank line: "a" and "" become "a", CR LF, CR LF.
std::u16string Lines(std::initializer_list<std::u16string> lines) {
    std::u16string text;
    for (const auto& line : lines)
        text += line + u"\r\n";
    return text;
}

// Both addresses go into double-quoted href attributes as they are, without escaping, so they must
// hold no double quote. The paths put after site begin with a slash, so site should end without
// one.
PageTemplates MakeTemplates() {
    const std::u16string site = Widen(TORVANE_SITE_URL);
    const std::u16string community = Widen(TORVANE_COMMUNITY_URL);
    PageTemplates t;
    // Five div elements are still open at the end: main, contentleft, lists, content and
    // description, and the entries go into the last. The charset in the meta line has to agree
    // with the code page 936 the page is written in, or the Chinese text shows garbled. In the
    // script, replacing an image by a span takes it out of document.images, which is live, so i
    // steps back by one; otherwise the image after it would be skipped.
    t.HeadText = Lines({
        u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
        u"<html xmlns=\"http://www.w3.org/1999/xhtml\">",
        u"<head>",
        u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />",
        u"<script src=\"js/jquery.js\" type=\"text/javascript\"></script>",
        u"<title>欢迎使用</title>",
        u"<style type=\"text/css\">",
        u"<!--",
        u"*{margin-top:0;}",
        u"html{margin:0; padding:0; border:0;background:#EAFFE8;}",
        u"a:link{color:#444;text-decoration:none}",
        u"a:visited{color:#444;text-decoration:none}",
        u"a:hover{color:#444;text-decoration:underline}",
        u".main{width:100%; height:100%; border: solid 0px #CCCCCC; font-size:12px; background-color:#EAFFE8;}",
        u".contentleft{width:70%; float:left; height:100%; border: solid 1px #CCCCCC;overflow:hidden;}",
        u".contentright{width:29%; float:right; height:100%; border: solid 1px #CCCCCC;overflow:hidden;}",
        u".lists{margin-left:5px; margin-right:5px; margin-top:5px; border-bottom:dashed 1px #339900; overflow:hidden; }",
        u".icon{width:32px; float:left}",
        u".content{width:93%;float:left;overflow:hidden;}",
        u".title{font-weight:bold; font-size:18px; margin-top:8px;overflow:hidden;}",
        u".description{margin-top:2px; overflow:hidden}",
        u".STYLE1 {",
        u"\tcolor: #FF0000;",
        u"\tfont-weight: bold;",
        u"}",
        u"",
        u"-->",
        u"</style>",
        u"",
        u"<script language=\"javascript\">",
        // Draws every PNG image through the alpha image filter of browsers that need it
        // for transparency: each such image becomes a span carrying the filter.
        u"function correctPNG()",
        u"{",
        u"   for (var i = 0; i < document.images.length; i++)",
        u"   {",
        u"      var img = document.images[i];",
        u"      var src = img.src.toUpperCase();",
        u"      if (src.substring(src.length - 3, src.length) != \"PNG\") continue;",
        u"      var idPart = img.id ? \"id='\" + img.id + \"' \" : \"\";",
        u"      var classPart = img.className ? \"class='\" + img.className + \"' \" : \"\";",
        u"      var titlePart = \"title='\" + (img.title ? img.title : img.alt) + \"' \";",
        u"      var style = \"width:\" + img.width + \"px; height:\" + img.height + \"px;\";",
        u"      if (img.parentElement && img.parentElement.href) style += \"cursor:hand;\";",
        u"      if (img.align == \"left\") style += \"float:left;\";",
        u"      if (img.align == \"right\") style += \"float:right;\";",
        u"      style += \"display:inline-block;\" + img.style.cssText;",
        u"      style += \"filter:progid:DXImageTransform.Microsoft.AlphaImageLoader(src='\" + img.src + \"', sizingMethod='scale');\";",
        u"      img.outerHTML = \"<span \" + idPart + classPart + titlePart + \"style=\\\"\" + style + \"\\\"></span>\";",
        u"      i = i - 1;",
        u"   }",
        u"}",
        u"// Browsers without attachEvent draw PNG transparency themselves: nothing to do there.",
        u"if (window.attachEvent)",
        u"{",
        u"   window.attachEvent(\"onload\", correctPNG);",
        u"}",
        u"",
        u"</script>",
        u"</head>",
        u"",
        u"<body scroll=no> ",
        u"<div class=\"main\">",
        u"",
        u"<div class=\"contentleft\">",
        u"",
        u"<div class=\"lists\"  style=\"border-bottom:0px\">",
        u"<div class=\"icon\"><img src=\"images/result.png\" alt=\"logo\" height=\"32\" width=\"32\" /></div>",
        u"<div class=\"content\">",
        u"<div class=\"title\">查询结果</div>",
        u"<div class=\"description\">",
    });
    // The first three closing tags end description, content and lists, and the fourth, after the
    // blank lines, ends contentleft. The right-hand column then opens and closes its own elements,
    // and the last closing div ends main. Dropping one of the first four would put the right-hand
    // column inside the left one.
    t.EndText = Lines({
        u"</div>",
        u"</div>",
        u"</div>",
        u"", u"", u"", u"", u"", u"",
        u"</div>",
        u"", u"",
        u"<div class=\"contentright\">",
        u"", u"",
        u"<div class=\"lists\">",
        u"<div class=\"icon\"><img src=\"images/6.png\" alt=\"logo\" height=\"24\" width=\"24\" /></div>",
        u"<div class=\"title\">Kestrelhall社区</div>",
        u"<div class=\"description\">",
        u"Kestrelhall：机械工程师的学习交友社区！ <a href=\"" + community + u"\" target=\"_blank\"> 欢迎访问>></a>",
        u"</div>",
        u"</div>",
        u"", u"",
        u"<div class=\"lists\" style=\"border-bottom:0px\">",
        u"<div class=\"title\">软件版本信息</div>",
        u"<div class=\"description\">",
        u"当前版本：20080412<br />",
        u"",
        u"<a href=\"" + site + u"/dz/thread-1645-1-1.html\" target=\"_blank\">鸣谢</a>",
        u"</div>",
        u"</div>",
        u"", u"",
        u"</div>",
        u"",
        u"</div>",
        u"\t",
        u"</body>",
        u"</html>",
    });
    // Not passed through Lines, so it carries no CR LF and can stand in the middle of a line.
    t.PostNewWord = u"<a href=\"" + site + u"/dz/forum-132-1.html\" target=\"_blank\">点击提交生词</a>";
    return t;
}

}  // namespace

// The templates are built on the first call, and C++ makes that initialization happen once even
// when threads call together. The reference stays valid until the program ends its static objects,
// and it is const, so a caller that wants other texts changes a copy.
const PageTemplates& DefaultPageTemplates() {
    static const PageTemplates templates = MakeTemplates();
    return templates;
}

}  // namespace torvane
