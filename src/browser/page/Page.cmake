# The page: powermod.js (the program, its WebAssembly inside, so that the
# page also works from file://), the page and its script, and the letters
# of DejaVu Sans Mono, cut down at build time to the glyphs that code page
# 437 shows as text (box drawings and blocks are drawn, not lettered).
set(page_dir ${CMAKE_BINARY_DIR}/page)

add_executable(powermod_page ${PROJECT_SOURCE_DIR}/src/page_main.cpp)
target_link_libraries(powermod_page PRIVATE dialogue browser)
set_target_properties(powermod_page PROPERTIES OUTPUT_NAME powermod SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page_dir})
# ASYNCIFY lets a wait for a key hand the thread back to the page;
# USE_OFFSET_CONVERTER gives return addresses for the failure report.
target_link_options(powermod_page PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE -sEXPORT_NAME=createPowermod -sSINGLE_FILE
  -sENVIRONMENT=web,node -sUSE_OFFSET_CONVERTER
  -sEXPORTED_FUNCTIONS=_main,_powermodDomKey,_powermodPushEvent
  -sEXPORTED_RUNTIME_METHODS=ccall)

set(page_font /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf)
if(NOT EXISTS ${page_font})
  message(FATAL_ERROR "the page's font comes from Debian's fonts-dejavu-core: ${page_font} is missing")
endif()
# Debian's python3, with Debian's fonttools (python3-fonttools).
set(font_python /usr/bin/python3)
add_custom_command(OUTPUT ${page_dir}/DejaVuSansMono.woff
  COMMAND ${font_python} -m fontTools.subset ${page_font}
    --unicodes=U+0020-007E,U+00A0-00FF,U+0192,U+0391-03C9,U+2000-22FF,U+2300-2321,U+25A0-25FF,U+2600-266F
    --flavor=woff --layout-features= --no-hinting --desubroutinize
    --output-file=${page_dir}/DejaVuSansMono.woff
  DEPENDS ${page_font}
  COMMENT "DejaVu Sans Mono, the glyphs of code page 437")
file(GLOB page_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.html ${CMAKE_CURRENT_LIST_DIR}/*.js ${CMAKE_CURRENT_LIST_DIR}/*.css)
set(page_copies "")
foreach(source IN LISTS page_sources)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${page_dir}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${source} ${page_dir}/${name} DEPENDS ${source})
  list(APPEND page_copies ${page_dir}/${name})
endforeach()
add_custom_target(page ALL DEPENDS powermod_page ${page_dir}/DejaVuSansMono.woff ${page_copies})
