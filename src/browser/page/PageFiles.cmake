# Run by Page.cmake after the page is built (cmake -P): writes the service
# worker from its template, with the list of the page's files (FILES, in
# PAGE_DIR) and a version made from their contents, and powermod-wasm.js,
# the program's code as hex for the page opened as a file, which can fetch
# nothing.
set(hashes "")
set(quoted "")
foreach(name IN LISTS FILES)
  file(SHA256 ${PAGE_DIR}/${name} hash)
  string(APPEND hashes ${hash})
  list(APPEND quoted "'${name}'")
endforeach()
string(SHA256 page_version "${hashes}")
string(SUBSTRING ${page_version} 0 16 page_version)
list(JOIN quoted ", " page_files)
configure_file(${TEMPLATE} ${PAGE_DIR}/service_worker.js @ONLY)

file(READ ${PAGE_DIR}/powermod.wasm code HEX)
file(WRITE ${PAGE_DIR}/powermod-wasm.js "// The program's code for the page opened as a file.\nglobalThis.powermodWasm = '${code}';\n")
