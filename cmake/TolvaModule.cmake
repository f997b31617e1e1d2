# tolva_deliverable(NAME DIR EXPORT_DEFINE [QT modules...] [LINKS ...] [STATIC_LINKS ...])
#
# Every deliverable is compiled once into an object library NAME_objs (hidden
# visibility, position-independent). The shipped shared library NAME is linked
# from those objects; NAME_static, linked from the same objects, lets the tests
# reach functions the shared library does not export.
# Sources are gathered from the deliverable's folder tree, so a new module is a
# new file in its area folder and nothing else. QT names the Qt modules
# (Gui, Widgets ...) the deliverable's own windows use; plat does not pass Qt on.
function(tolva_deliverable name dir export_define)
  cmake_parse_arguments(ARG "" "" "QT;LINKS;STATIC_LINKS" ${ARGN})
  list(TRANSFORM ARG_QT PREPEND Qt6::)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  add_library(${name}_objs OBJECT ${srcs})
  target_compile_definitions(${name}_objs PRIVATE ${export_define})
  target_link_libraries(${name}_objs PUBLIC tolva_warnings plat ${ARG_LINKS} PRIVATE ${ARG_QT})
  add_library(${name} SHARED $<TARGET_OBJECTS:${name}_objs>)
  target_link_libraries(${name} PUBLIC tolva_warnings plat ${ARG_LINKS} PRIVATE ${ARG_QT})
  # A call into another deliverable's unexported function is a link error
  # here, not a failure when the program first makes the call (the sanitizer
  # runtimes resolve only in the program, so not with them).
  if(NOT TOLVA_ASAN AND NOT TOLVA_TSAN)
    target_link_options(${name} PRIVATE "LINKER:--no-undefined")
  endif()
  add_library(${name}_static STATIC $<TARGET_OBJECTS:${name}_objs>)
  target_link_libraries(${name}_static PUBLIC tolva_warnings plat ${ARG_STATIC_LINKS} PRIVATE ${ARG_QT})
  target_compile_definitions(${name}_static PUBLIC TOLVA_STATIC_LINK)
endfunction()
