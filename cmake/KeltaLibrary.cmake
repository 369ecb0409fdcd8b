# kelta_subsystem(name): builds src/<name>/*.cpp into kelta_<name> and
# src/<name>/ui/*.cpp into kelta_<name>_ui. Logic libraries link QtCore and
# QtGui only (the view libraries paint into QImage); window libraries add
# QtWidgets. Each library links all earlier ones, so the dependency order is
# the order of KELTA_SUBSYSTEMS.
macro(kelta_subsystem name)
  file(GLOB _logic CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  file(GLOB _ui CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/ui/*.h)
  if(_logic)
    add_library(kelta_${name} STATIC ${_logic})
    target_include_directories(kelta_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(kelta_${name} PUBLIC Qt6::Core Qt6::Gui ${KELTA_LOGIC_LIBS})
    list(PREPEND KELTA_LOGIC_LIBS kelta_${name})
  endif()
  if(_ui)
    add_library(kelta_${name}_ui STATIC ${_ui})
    target_include_directories(kelta_${name}_ui PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(kelta_${name}_ui PUBLIC Qt6::Widgets Qt6::PrintSupport ${KELTA_UI_LIBS} ${KELTA_LOGIC_LIBS})
    list(PREPEND KELTA_UI_LIBS kelta_${name}_ui)
  endif()
endmacro()
