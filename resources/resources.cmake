# Message catalogues and pixmaps, laid out in the build tree as they are installed, so that
# the program finds them from <tree>/bin/tarvik in both:
#   lib/locale/<language>/LC_MESSAGES/tarvik.mo, share/tarvik/pixmaps/*.
find_program(TARVIK_MSGFMT msgfmt REQUIRED)

set(tarvik_resource_outputs)
file(GLOB tarvik_po_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/po/*.po)
foreach(po IN LISTS tarvik_po_files)
  get_filename_component(language ${po} NAME_WE)
  set(mo_dir ${CMAKE_BINARY_DIR}/lib/locale/${language}/LC_MESSAGES)
  set(mo ${mo_dir}/tarvik.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${mo_dir}
    COMMAND ${TARVIK_MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${language} message catalogue")
  list(APPEND tarvik_resource_outputs ${mo})
  install(FILES ${mo} DESTINATION lib/locale/${language}/LC_MESSAGES)
endforeach()

file(GLOB tarvik_pixmaps CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/pixmaps/*.png)
foreach(pixmap IN LISTS tarvik_pixmaps)
  get_filename_component(name ${pixmap} NAME)
  set(copy ${CMAKE_BINARY_DIR}/share/tarvik/pixmaps/${name})
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${pixmap} ${copy}
    DEPENDS ${pixmap})
  list(APPEND tarvik_resource_outputs ${copy})
endforeach()
add_custom_target(tarvik_resources ALL DEPENDS ${tarvik_resource_outputs})

install(FILES ${tarvik_pixmaps} DESTINATION share/tarvik/pixmaps)
install(FILES ${CMAKE_SOURCE_DIR}/resources/tarvik.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/tarvik-mime.xml DESTINATION share/mime/packages
        RENAME tarvik.xml)
install(FILES ${CMAKE_SOURCE_DIR}/resources/pixmaps/tarvik.png
        DESTINATION share/icons/hicolor/48x48/apps)
