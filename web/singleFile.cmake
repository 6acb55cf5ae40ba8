# cmake -DPAGE_DIR=web -DGLUE=game.js -DOUTPUT=grimdelve.html -P singleFile.cmake
#
# Writes the page as one file: index.html with its stylesheet in a <style>,
# the game's glue (its .wasm already inside it) and the page's module in
# <script> elements, and without what only the served page has: the .wasm's
# preload and the link to this very file.

file(READ ${PAGE_DIR}/index.html page)
file(READ ${PAGE_DIR}/grimdelve.css style)
file(READ ${PAGE_DIR}/grimdelve.js module)
file(READ ${GLUE} glue)

# Inside <style> and <script> only their own end tag ends them.
foreach(part style module glue)
  string(TOLOWER "${${part}}" lower)
  string(FIND "${lower}" "</style" styleEnd)
  string(FIND "${lower}" "</script" scriptEnd)
  if(NOT styleEnd EQUAL -1 OR NOT scriptEnd EQUAL -1)
    message(FATAL_ERROR "The ${part} holds an end tag and cannot be inlined.")
  endif()
endforeach()

# Each piece of the page that is replaced must be there exactly as written.
function(replaceOnce text replacement)
  string(FIND "${page}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "index.html has no ${text}")
  endif()
  string(REPLACE "${text}" "${replacement}" page "${page}")
  set(page "${page}" PARENT_SCOPE)
endfunction()

replaceOnce("<link rel=\"stylesheet\" href=\"grimdelve.css\">" "<style>\n${style}</style>")
replaceOnce("<link rel=\"preload\" href=\"game.wasm\" as=\"fetch\" type=\"application/wasm\" crossorigin>\n" "")
replaceOnce("<script src=\"game.js\" defer></script>" "<script>\n${glue}</script>")
replaceOnce("<script type=\"module\" src=\"grimdelve.js\"></script>" "<script type=\"module\">\n${module}</script>")
replaceOnce("\n  <a id=\"download\" href=\"grimdelve.html\" download>Download to play offline</a>" "")

file(WRITE ${OUTPUT} "${page}")
