# cmake -DTEMPLATE=page.html.in -DOUTPUT=... -DFORM=served|single -DGAME_FINGERPRINT=...
#       -DMAP_LAYOUT=mapLayout.json
#       served: -DSTYLE_NAME= -DMODULE_NAME= -DWASM_NAME=  (the site's names)
#       single: -DSTYLE=grimdelve.css -DSCRIPT=<its joined script> -DICON=grimdelve.svg
#       -P makePage.cmake
#
# Writes one form of the page from its template. The served page links its
# stylesheet, its script (the game's glue and the page's module, joined by
# makeSite.cmake), the .wasm, icons and manifest under the names the site
# gives them; the single file, made to be downloaded and opened from the disk,
# holds its stylesheet, its script (the game's glue with its .wasm inside,
# and the page's module) and its icon inline, and has no link to itself.
# Each form gets the strictest Content-Security-Policy it runs under: the
# served page only its own files, the single file only its own inline pieces,
# named by their hashes.

file(READ ${TEMPLATE} page)

# The map's layout goes into the page as a block of data, which no policy
# needs to allow, since it is never run.
file(READ ${MAP_LAYOUT} MAP_LAYOUT)
string(STRIP "${MAP_LAYOUT}" MAP_LAYOUT)
string(FIND "${MAP_LAYOUT}" "<" markup)
if(NOT markup EQUAL -1)
  message(FATAL_ERROR "The map's layout holds a '<' and cannot be put into the page.")
endif()

# The base64 form of a hexadecimal digest, as a CSP hash source writes it.
function(hexToBase64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(result "")
  set(at 0)
  while(at LESS length)
    # Three bytes make four characters; a short last group is padded with "=".
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" digits)
    math(EXPR chars "${digits} / 2 + 1")
    math(EXPR zeroCount "6 - ${digits}")
    string(REPEAT "0" ${zeroCount} zeros)
    math(EXPR value "0x${group}${zeros}")
    foreach(shift 18 12 6 0)
      if(chars GREATER 0)
        math(EXPR index "(${value} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 char)
        string(APPEND result "${char}")
        math(EXPR chars "${chars} - 1")
      else()
        string(APPEND result "=")
      endif()
    endforeach()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# 'sha256-...' for an inline element's text.
function(cspHash text out)
  string(SHA256 hex "${text}")
  hexToBase64("${hex}" base64)
  set(${out} "'sha256-${base64}'" PARENT_SCOPE)
endfunction()

# What both forms forbid: plugins, a <base>, sending a form anywhere.
set(FORBIDDEN "object-src 'none'; base-uri 'none'; form-action 'none'")

if(FORM STREQUAL "served")
  set(CONTENT_SECURITY_POLICY "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; \
style-src 'self'; connect-src 'self'; ${FORBIDDEN}")
  set(ICONS "<link rel=\"icon\" href=\"icons/grimdelve.svg\" type=\"image/svg+xml\">
<link rel=\"apple-touch-icon\" href=\"icons/apple-touch-icon.png\">
<link rel=\"manifest\" href=\"grimdelve.webmanifest\">")
  set(STYLESHEET "<link rel=\"stylesheet\" href=\"${STYLE_NAME}\">")
  set(SCRIPTS "<link rel=\"preload\" href=\"${WASM_NAME}\" as=\"fetch\" type=\"application/wasm\" crossorigin>")
  # The script comes last in the body and the parser waits for it: every
  # element is in place when it runs, and it runs before the end of the
  # document's parsing, which brings a full update of the page's style (on
  # a first visit, with its fonts, tens of milliseconds) that would
  # otherwise come between it and the game's start.
  set(SCRIPTS_LAST "\n<script src=\"${MODULE_NAME}\"></script>")
  set(OFFLINE_COPY_LINK "    <a id=\"download\" href=\"grimdelve.html\" download>Download to play offline</a>")
elseif(FORM STREQUAL "single")
  file(READ ${STYLE} style)
  file(READ ${SCRIPT} script)
  # Inside <style> and <script> only their own end tag ends them.
  foreach(part style script)
    string(TOLOWER "${${part}}" lower)
    string(FIND "${lower}" "</style" styleEnd)
    string(FIND "${lower}" "</script" scriptEnd)
    if(NOT styleEnd EQUAL -1 OR NOT scriptEnd EQUAL -1)
      message(FATAL_ERROR "The ${part} holds an end tag and cannot be inlined.")
    endif()
  endforeach()
  set(styleText "\n${style}")
  set(scriptText "\n${script}")
  cspHash("${styleText}" styleHash)
  cspHash("${scriptText}" scriptHash)
  # The game's glue fetches the .wasm it carries from its data: address.
  set(CONTENT_SECURITY_POLICY "default-src 'none'; script-src ${scriptHash} 'wasm-unsafe-eval'; \
style-src ${styleHash}; img-src data:; connect-src data:; ${FORBIDDEN}")
  file(READ ${ICON} icon HEX)
  # The icon as a data address, percent-encoded byte by byte.
  string(REGEX REPLACE "(..)" "%\\1" iconData "${icon}")
  set(ICONS "<link rel=\"icon\" href=\"data:image/svg+xml,${iconData}\" type=\"image/svg+xml\">")
  set(STYLESHEET "<style>${styleText}</style>")
  set(SCRIPTS "")
  # Last in the body, as in the served page.
  set(SCRIPTS_LAST "\n<script>${scriptText}</script>")
  set(OFFLINE_COPY_LINK "")
else()
  message(FATAL_ERROR "FORM must be served or single, not '${FORM}'")
endif()

# Only the template's own placeholders are replaced: what they bring in is
# left as it is, @ signs and all.
string(CONFIGURE "${page}" page @ONLY)
file(WRITE ${OUTPUT} "${page}")
