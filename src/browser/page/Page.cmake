# The page: powermod.js and powermod.wasm (the program), the page and its
# scripts, its manifest, icon and service worker, and the letters of DejaVu
# Sans Mono, cut down at build time to the glyphs that code page 437 shows
# as text (box drawings and blocks are drawn, not lettered).
#
# The code is a file of its own, which a served page compiles as it
# streams in and the browser caches compiled; a page opened as a file
# cannot fetch it and takes it from powermod-wasm.js instead, loaded only
# there (PageFiles.cmake).
set(page_dir ${CMAKE_BINARY_DIR}/page)

add_executable(powermod_page ${PROJECT_SOURCE_DIR}/src/page_main.cpp)
target_link_libraries(powermod_page PRIVATE dialogue browser)
set_target_properties(powermod_page PROPERTIES OUTPUT_NAME powermod SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page_dir})
# ASYNCIFY lets a wait for a key hand the thread back to the page;
# USE_OFFSET_CONVERTER gives return addresses for the failure report.
#
# ASYNCIFY instruments every function that may be on the stack when the
# thread is handed over, and takes any indirect call for one that may hand
# it over. The functions listed here make indirect calls that never do so
# on the page; left out, they let the text and screen path of every result
# (the digit groups, the screen's text and scrolling, the scrollback) run
# uninstrumented: operator new calls the new-handler, which the program
# never sets; strtod's reader (__shgetc) calls back into a string it reads;
# the redirected output writes to a byte sink, of which the page has none.
set(unsuspending_functions
  "operator new*"
  "__shgetc"
  "console::StreamOutput::*")
list(JOIN unsuspending_functions "\n" unsuspending_lines)
set(unsuspending_file ${CMAKE_CURRENT_BINARY_DIR}/asyncify_remove.txt)
file(CONFIGURE OUTPUT ${unsuspending_file} CONTENT "${unsuspending_lines}\n")
set_property(TARGET powermod_page APPEND PROPERTY LINK_DEPENDS ${unsuspending_file})
target_link_options(powermod_page PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_REMOVE=@${unsuspending_file}
  -sMODULARIZE -sEXPORT_NAME=createPowermod
  -sENVIRONMENT=web,node -sUSE_OFFSET_CONVERTER
  -sEXPORTED_FUNCTIONS=_main,_powermodDomKey,_powermodPushEvent
  -sEXPORTED_RUNTIME_METHODS=stackSave,stackAlloc,stackRestore,stringToUTF8,lengthBytesUTF8)

set(page_font /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf)
if(NOT EXISTS ${page_font})
  message(FATAL_ERROR "the page's font comes from Debian's fonts-dejavu-core: ${page_font} is missing")
endif()
# The glyphs of code page 437 (console/cp437.cc) that the page letters:
# all but the blank ones and the box drawings and blocks, which it draws.
set(lettered_glyphs "U+0021-007E,U+00A1-00A3,U+00A5,U+00A7,U+00AA-00AC,U+00B0-00B2,U+00B5-00B7,U+00BA-00BD,U+00BF,\
U+00C4-00C7,U+00C9,U+00D1,U+00D6,U+00DC,U+00DF-00E2,U+00E4-00EF,U+00F1-00F4,U+00F6-00F7,U+00F9-00FC,U+00FF,U+0192,\
U+0393,U+0398,U+03A3,U+03A6,U+03A9,U+03B1,U+03B4-03B5,U+03C0,U+03C3-03C4,U+03C6,U+2022,U+203C,U+207F,U+20A7,\
U+2190-2195,U+21A8,U+2219-221A,U+221E-221F,U+2229,U+2248,U+2261,U+2264-2265,U+2302,U+2310,U+2320-2321,U+25A0,\
U+25AC,U+25B2,U+25BA,U+25BC,U+25C4,U+25CB,U+25D8-25D9,U+263A-263C,U+2640,U+2642,U+2660,U+2663,U+2665-2666,\
U+266A-266B")
# Debian's python3, with Debian's fonttools (python3-fonttools).
set(font_python /usr/bin/python3)
add_custom_command(OUTPUT ${page_dir}/DejaVuSansMono.woff
  COMMAND ${font_python} -m fontTools.subset ${page_font}
    --unicodes=${lettered_glyphs}
    --flavor=woff --layout-features= --no-hinting --desubroutinize
    --output-file=${page_dir}/DejaVuSansMono.woff
  DEPENDS ${page_font}
  COMMENT "DejaVu Sans Mono, the glyphs of code page 437")
# The font's licence goes with it.
add_custom_command(OUTPUT ${page_dir}/DejaVu-copyright.txt
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-dejavu-core/copyright ${page_dir}/DejaVu-copyright.txt
  DEPENDS /usr/share/doc/fonts-dejavu-core/copyright)
# The page names the version at its foot, from project().
configure_file(${CMAKE_CURRENT_LIST_DIR}/index.html ${page_dir}/index.html @ONLY)
file(GLOB page_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.js ${CMAKE_CURRENT_LIST_DIR}/*.css)
file(GLOB page_assets CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.webmanifest ${CMAKE_CURRENT_LIST_DIR}/*.svg)
list(APPEND page_sources ${page_assets})
set(page_copies "")
foreach(source IN LISTS page_sources)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${page_dir}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${source} ${page_dir}/${name} DEPENDS ${source})
  list(APPEND page_copies ${page_dir}/${name})
endforeach()
# What the service worker keeps: everything the served page loads.
set(kept_files index.html page.css screen.js screen_text.js page.js powermod.js powermod.wasm DejaVuSansMono.woff
  manifest.webmanifest icon.svg)
add_custom_command(OUTPUT ${page_dir}/service_worker.js ${page_dir}/powermod-wasm.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${page_dir} "-DFILES=${kept_files}"
    -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/service_worker.js.in -P ${CMAKE_CURRENT_LIST_DIR}/PageFiles.cmake
  DEPENDS $<TARGET_FILE:powermod_page> ${page_dir}/index.html ${page_copies} ${page_dir}/DejaVuSansMono.woff ${CMAKE_CURRENT_LIST_DIR}/service_worker.js.in
    ${CMAKE_CURRENT_LIST_DIR}/PageFiles.cmake
  COMMENT "The page's service worker and its code for file://" VERBATIM)
add_custom_target(page ALL DEPENDS powermod_page ${page_dir}/DejaVuSansMono.woff ${page_dir}/DejaVu-copyright.txt ${page_copies}
  ${page_dir}/service_worker.js)
install(DIRECTORY ${page_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/powermod/page)
