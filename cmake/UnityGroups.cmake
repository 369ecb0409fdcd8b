# Unity build: the sources of one group are compiled as one translation unit,
# so that the headers they share (Qt, GoogleTest, Eigen) are parsed and their
# templates instantiated once a group rather than once a file. A source named
# in no group is compiled alone, as before: a new file builds as it is and
# joins a group by having its name added to that group's line. Sources of a
# group share one translation unit, so two of them cannot define the same
# name at file level (in an anonymous namespace or `static`); when a change
# makes two do, the compiler reports a redefinition or an ambiguous call in
# the group's unity source, and the fix is one line: take the file out of its
# group here (it is then compiled alone) or rename the helper.
# -DKELTA_UNITY=OFF compiles every source alone.
#
# kelta_unity_group(<target> <folder> <source>...): the sources (names in the
# folder, relative to the project) are one group of the target.
function(kelta_unity_group target folder)
  if(NOT TARGET ${target})
    return()
  endif()
  set(_files "")
  foreach(f ${ARGN})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/${f})
      list(APPEND _files ${CMAKE_SOURCE_DIR}/${folder}/${f})
    endif()
  endforeach()
  list(LENGTH _files _count)
  if(_count LESS 2)
    return()
  endif()
  list(GET ARGN 0 _first)
  get_filename_component(_name ${_first} NAME_WE)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes a source included into the unity file for a header and warns of
  # every class deriving from one in an anonymous namespace (each test
  # fixture): the warning is meant for headers.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  set_source_files_properties(${_files} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${_name})
endfunction()

kelta_unity_group(test_analysis tests/analysis
  binary_results_test.cpp bridge_run_test.cpp compute_command_test.cpp compute_road_test.cpp explosion_curve_test.cpp module_results_test.cpp module_run_test.cpp)
kelta_unity_group(test_analysis tests/analysis
  parallel_pieces_test.cpp results_loading_test.cpp run_parameters_test.cpp sap4_export_test.cpp solver_input_test.cpp support_springs_test.cpp text_results_test.cpp)
kelta_unity_group(test_app tests/app
  analysis_windows_test.cpp animation_window_test.cpp annotation_openers_test.cpp appearance_test.cpp attached_entries_run_test.cpp bandwidth_action_test.cpp captions_fit_test.cpp chart_commands_window_test.cpp)
kelta_unity_group(test_app tests/app
  compute_action_test.cpp context_menu_window_test.cpp copy_window_range_test.cpp copy_window_test.cpp display_toggles_test.cpp edit_commands_window_test.cpp entry_picks_test.cpp language_switch_test.cpp)
kelta_unity_group(test_app tests/app
  language_tables_test.cpp language_walk_test.cpp main_window_test.cpp message_dialog_test.cpp model_close_window_test.cpp model_roads_test.cpp model_view_test.cpp model_window_commands_test.cpp)
kelta_unity_group(test_app tests/app
  palette_windows_test.cpp paste_merge_window_test.cpp pointer_window_test.cpp program_build_test.cpp quick_supports_beam_test.cpp register_command_test.cpp report_window_test.cpp result_commands_window_test.cpp)
kelta_unity_group(test_app tests/app
  results_view_test.cpp ribbon_settings_window_test.cpp ribbon_test.cpp scheme_calculator_window_test.cpp scheme_lists_test.cpp scheme_toolbar_window_test.cpp snapshot_command_test.cpp)
kelta_unity_group(test_app tests/app
  solid_view_window_test.cpp startup_test.cpp text_windows_test.cpp view_controls_window_test.cpp window_redraw_test.cpp window_scopes_test.cpp)
kelta_unity_group(test_core tests/core
  appearance_profile_test.cpp codepage_test.cpp coincidence_grid_3d_test.cpp edit_clamps_test.cpp element_types_test.cpp geometry_division_test.cpp hostile_files_test.cpp)
kelta_unity_group(test_core tests/core
  language_test.cpp load_maxima_test.cpp lsan_suppressions.cpp messages_test.cpp model_file_corruption_test.cpp model_store_test.cpp numbers_test.cpp)
kelta_unity_group(test_core tests/core
  object_layout_test.cpp options_dialog_test.cpp options_test.cpp scheme_number_test.cpp startup_rules_test.cpp)
kelta_unity_group(test_editor tests/editor
  analysis_kind_test.cpp command_setups_test.cpp copy_attributes_test.cpp editor_commands_test.cpp inspection_test.cpp item_preview_test.cpp)
kelta_unity_group(test_editor tests/editor
  model_close_test.cpp model_paste_test.cpp object_edit_test.cpp orientation_test.cpp pointer_drag_test.cpp pointer_hover_test.cpp)
kelta_unity_group(test_editor tests/editor
  pointer_pick_test.cpp scheme_toolbar_test.cpp system_info_test.cpp view_controls_test.cpp window_layout_test.cpp)
kelta_unity_group(test_entry tests/entry
  annotations_test.cpp attach_test.cpp copy_move_test.cpp delete_brute_force_test.cpp entry_groups_test.cpp flip_results_test.cpp)
kelta_unity_group(test_entry tests/entry
  flip_search_test.cpp group_list_test.cpp line_crossings_test.cpp line_division_test.cpp line_split_test.cpp nearby_entry_test.cpp)
kelta_unity_group(test_entry tests/entry
  object_delete_test.cpp point_entry_test.cpp quick_supports_test.cpp solid_entry_test.cpp surface_entry_test.cpp tool_windows_test.cpp)
kelta_unity_group(test_mesh tests/mesh
  bandwidth_test.cpp line_mesher_test.cpp load_drawing_test.cpp load_generation_test.cpp merge_test.cpp)
kelta_unity_group(test_mesh tests/mesh
  mesh_generator_test.cpp mesh_reset_test.cpp nodal_entries_test.cpp refinement_test.cpp surface_meshers_test.cpp)
kelta_unity_group(test_platform tests/platform
  child_processes_test.cpp file_access_test.cpp)
kelta_unity_group(test_register tests/register
  entry_acceptance_test.cpp entry_readers_test.cpp lsan_suppressions.cpp material_catalogue_test.cpp material_window_test.cpp register_close_test.cpp register_kinds_test.cpp register_ops_test.cpp)
kelta_unity_group(test_register tests/register
  register_window_test.cpp section_definition_test.cpp section_properties_test.cpp section_window_test.cpp units_test.cpp units_window_test.cpp)
kelta_unity_group(test_results tests/results
  animation_test.cpp axes_switch_test.cpp bar_drawing_test.cpp chart_commands_test.cpp chart_figures_test.cpp chart_markers_test.cpp chart_prepare_test.cpp)
kelta_unity_group(test_results tests/results
  chart_window_test.cpp derived_stresses_test.cpp element_values_test.cpp legend_test.cpp palette_handlers_test.cpp palette_placement_test.cpp)
kelta_unity_group(test_results tests/results
  picture_golden_test.cpp report_page_test.cpp result_commands_test.cpp scheme_calculator_test.cpp scheme_file_failure_test.cpp)
kelta_unity_group(test_results tests/results
  scheme_switch_test.cpp section_chart_test.cpp spectrum_chart_test.cpp steel_check_test.cpp stress_commands_test.cpp)
kelta_unity_group(test_solidview tests/solidview
  depth_order_test.cpp section_outlines_test.cpp solid_drawing_test.cpp solid_golden_test.cpp solid_switch_test.cpp)
kelta_unity_group(test_view tests/view
  dimensions_test.cpp drawing_area_test.cpp drawing_colours_test.cpp drawing_commands_test.cpp glyphs_test.cpp load_symbols_test.cpp)
kelta_unity_group(test_view tests/view
  mesh_drawing_test.cpp pictures_test.cpp repaint_test.cpp)
kelta_unity_group(test_view tests/view
  scene_pictures_test.cpp selection_test.cpp snapshot_picture_test.cpp view_commands_test.cpp view_state_test.cpp)
