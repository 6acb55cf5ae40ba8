# Run by cpack once the zip is made: SHA256SUMS beside it in the build
# folder, in the form that sha256sum -c reads, so that a download can be
# told whole. CPACK_PACKAGE_FILES names the zips where cpack made them, in
# its own staging folder.
set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  file(SHA256 ${package} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${sums}")
