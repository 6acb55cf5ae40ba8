# cmake -DTEMPLATE=page.html.in -DOUTPUT=... -DFORM=served|single -DWASM=game.wasm
#       [-DSTYLE=grimdelve.css -DMODULE=grimdelve.js -DGLUE=game.js] -P makePage.cmake
#
# Writes one form of the page from its template. The served page links its
# stylesheet and scripts and offers the offline copy; the single file, made
# to be downloaded and opened from the disk, holds its stylesheet, the
# game's glue (its .wasm inside) and the page's module inline, and has no
# link to itself.

file(READ ${TEMPLATE} page)

# The game's fingerprint: a saved game is replayed only into the game that
# made it, and the compiled game is the whole of its rules.
file(SHA256 ${WASM} wasmHash)
string(SUBSTRING "${wasmHash}" 0 16 GAME_FINGERPRINT)

if(FORM STREQUAL "served")
  set(STYLESHEET "<link rel=\"stylesheet\" href=\"grimdelve.css\">")
  set(SCRIPTS "<link rel=\"preload\" href=\"game.wasm\" as=\"fetch\" type=\"application/wasm\" crossorigin>
<script src=\"game.js\" defer></script>
<script type=\"module\" src=\"grimdelve.js\"></script>")
  set(OFFLINE_COPY_LINK "  <a id=\"download\" href=\"grimdelve.html\" download>Download to play offline</a>")
elseif(FORM STREQUAL "single")
  file(READ ${STYLE} style)
  file(READ ${MODULE} module)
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
  set(STYLESHEET "<style>\n${style}</style>")
  set(SCRIPTS "<script>\n${glue}</script>\n<script type=\"module\">\n${module}</script>")
  set(OFFLINE_COPY_LINK "")
else()
  message(FATAL_ERROR "FORM must be served or single, not '${FORM}'")
endif()

# Only the template's own placeholders are replaced: what they bring in is
# left as it is, @ signs and all.
string(CONFIGURE "${page}" page @ONLY)
file(WRITE ${OUTPUT} "${page}")
