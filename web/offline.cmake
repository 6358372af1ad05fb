# Writes DIR/sw.js from TEMPLATE: @FILES@ becomes the list of every file of
# DIR but sw.js itself and the programs' NAME-wasm.js (NAME.wasm as a script,
# for a page opened from the disk, where no service worker runs), in name
# order, and @VERSION@ the first 16 hex digits of a SHA-256 over their names
# and contents and the template's. sw.js is only rewritten when that changes.
#   cmake -DDIR=folder -DTEMPLATE=sw.js -P offline.cmake
file(GLOB names RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM names sw.js)
list(FILTER names EXCLUDE REGEX "-wasm\\.js$")
list(SORT names)
set(FILES "")
file(SHA256 ${TEMPLATE} sums)
foreach(n ${names})
  if(IS_DIRECTORY ${DIR}/${n})
    continue()
  endif()
  file(SHA256 ${DIR}/${n} sum)
  string(APPEND sums "${n} ${sum}\n")
  string(APPEND FILES "\n    '${n}',")
endforeach()
string(SHA256 VERSION "${sums}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
