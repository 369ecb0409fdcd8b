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
# Two file-level functions of one name with different arguments compile
# together without a word, and a call in one file could then take the other
# file's function: the groups of the program's libraries and of the
# computation module's tests were formed by scripts/unity-groups.py, which
# admits no such pair (nor a file with a #define, nor files with different
# `using namespace` lines); run it again after adding such a helper to a
# grouped file (docs/building.md, "Unity groups"). The computation module
# itself is not grouped.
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
kelta_unity_group(kelta_analysis src/analysis
  analysis_settings.cpp binary_results.cpp binary_results_format.cpp compute_command.cpp explosion_curve.cpp module_run.cpp parallel_pieces.cpp results_record.cpp)
kelta_unity_group(kelta_analysis src/analysis
  results_loading.cpp results_records.cpp results_view_controls.cpp run_watch.cpp sap4_export.cpp text_results.cpp)
kelta_unity_group(kelta_analysis src/analysis
  run_parameters.cpp solver_input.cpp)
kelta_unity_group(kelta_analysis_ui src/analysis/ui
  analysis_bridge.cpp analysis_dialog.cpp monitor_window.cpp)
kelta_unity_group(kelta_app src/app
  application.cpp result_commands_wiring.cpp scheme_calculator_wiring.cpp steel_check_wiring.cpp wiring_analysis.cpp wiring_analysis_settings.cpp wiring_animation.cpp wiring_annotations.cpp)
kelta_unity_group(kelta_app src/app
  wiring_appearance.cpp wiring_charts.cpp wiring_copy.cpp wiring_editor.cpp wiring_entry.cpp wiring_mesh.cpp wiring_model_view.cpp wiring_results.cpp)
kelta_unity_group(kelta_app src/app
  wiring_solid.cpp wiring_windows.cpp)
kelta_unity_group(kelta_core src/core
  appearance_profile.cpp batch_import.cpp binary_io.cpp codepage.cpp coincidence_grid.cpp edit_clamps.cpp element_types.cpp file_names.cpp)
kelta_unity_group(kelta_core src/core
  coincidence_grid_3d.cpp geometry_division.cpp geometry_lines.cpp geometry_matrix.cpp geometry_polygons.cpp geometry_vectors.cpp input_wait.cpp language.cpp)
kelta_unity_group(kelta_core src/core
  load_maxima.cpp messages.cpp model_cleaning.cpp model_file.cpp model_file_commands.cpp model_store.cpp modes.cpp neighbours.cpp quiet_services.cpp)
kelta_unity_group(kelta_core src/core
  numbers.cpp object_layout.cpp object_references.cpp options.cpp startup.cpp support_springs.cpp undo_history.cpp)
kelta_unity_group(kelta_core_ui src/core/ui
  about_box.cpp appearance_keeper.cpp appearance_targets.cpp batch_import_command.cpp captions.cpp edit_checks.cpp file_dialogs.cpp gap_caption.cpp)
kelta_unity_group(kelta_core_ui src/core/ui
  hint_window.cpp language_switch.cpp main_window.cpp main_window_texts.cpp message_dialog.cpp options_dialog.cpp options_dialog_texts.cpp progress_tray.cpp)
kelta_unity_group(kelta_core_ui src/core/ui
  qt_translations.cpp screen_fit.cpp text_editor_window.cpp text_file_viewer.cpp)
kelta_unity_group(kelta_editor src/editor
  analysis_kind.cpp charts_picked.cpp command_setups.cpp context_menu.cpp hover_index.cpp hover_readouts.cpp item_preview.cpp model_close.cpp)
kelta_unity_group(kelta_editor src/editor
  copy_attributes.cpp editor_commands.cpp model_commands.cpp model_paste.cpp object_edit.cpp orientation.cpp pointer.cpp pointer_hover.cpp)
kelta_unity_group(kelta_editor src/editor
  inspection.cpp pointer_inspect.cpp pointer_move.cpp pointer_release.cpp ribbon_settings.cpp scheme_toolbar.cpp system_info.cpp view_controls.cpp)
kelta_unity_group(kelta_editor_ui src/editor/ui
  model_window.cpp model_window_appearance.cpp model_window_close.cpp model_window_command_texts.cpp model_window_commands.cpp model_window_context_menu.cpp model_window_copy.cpp model_window_edit_commands.cpp)
kelta_unity_group(kelta_editor_ui src/editor/ui
  model_window_labels.cpp model_window_language.cpp model_window_layout.cpp model_window_mesh.cpp model_window_messages.cpp model_window_object_edit.cpp model_window_openers.cpp model_window_paste.cpp)
kelta_unity_group(kelta_editor_ui src/editor/ui
  model_window_pointer.cpp model_window_result_commands.cpp model_window_results.cpp model_window_schemes.cpp model_window_texts.cpp model_window_view.cpp pointer_host.cpp preview_box.cpp)
kelta_unity_group(kelta_editor_ui src/editor/ui
  model_window_settings.cpp ribbon_bar.cpp ribbon_commands.cpp ribbon_looks.cpp)
kelta_unity_group(kelta_entry src/entry
  annotations.cpp attach.cpp command_run.cpp command_scope.cpp copy_move.cpp entry_command.cpp entry_register.cpp entry_texts.cpp)
kelta_unity_group(kelta_entry src/entry
  entry_groups.cpp flip.cpp group_commands.cpp group_list.cpp line_crossings.cpp line_division.cpp line_entry.cpp line_index.cpp)
kelta_unity_group(kelta_entry src/entry
  line_splitter.cpp nearby_objects.cpp object_delete.cpp object_search.cpp point_entry.cpp quick_supports.cpp snap_grid.cpp solid_entry.cpp)
kelta_unity_group(kelta_entry src/entry
  surface_entry.cpp type_assignment.cpp)
kelta_unity_group(kelta_entry_ui src/entry/ui
  annotation_context.cpp annotation_windows.cpp command_window.cpp copy_window.cpp copy_window_services.cpp dimension_bar.cpp entry_windows.cpp floating_label.cpp)
kelta_unity_group(kelta_entry_ui src/entry/ui
  group_list_window.cpp line_window.cpp point_window.cpp snap_tray.cpp solid_window.cpp start_values.cpp support2d_window.cpp surface_window.cpp)
kelta_unity_group(kelta_entry_ui src/entry/ui
  tool_window.cpp type_window.cpp value_window.cpp)
kelta_unity_group(kelta_mesh src/mesh
  bandwidth.cpp bandwidth_figures.cpp line_loads.cpp line_mesher.cpp load_generation.cpp mapped_meshers.cpp mesh_after_removal.cpp mesh_generator.cpp)
kelta_unity_group(kelta_mesh src/mesh
  load_drawing.cpp mesh_run.cpp mesh_texts.cpp nodal_entries.cpp node_elements.cpp object_meshers.cpp refinement.cpp solid_mesher.cpp)
kelta_unity_group(kelta_mesh src/mesh
  point_loads.cpp surface_meshing.cpp)
kelta_unity_group(kelta_mesh src/mesh
  surface_loads.cpp transition_mesher.cpp)
kelta_unity_group(kelta_platform src/platform
  child_processes.cpp clipboard.cpp cursor.cpp display_mode.cpp mail.cpp memory_status.cpp processor_status.cpp program_launch.cpp)
kelta_unity_group(kelta_platform src/platform
  program_output.cpp watched_program.cpp)
kelta_unity_group(kelta_register src/register
  catalogue_problem.cpp catalogues.cpp entry_acceptance.cpp entry_readers.cpp material_catalogue.cpp register_close.cpp register_kinds.cpp section_definition.cpp)
kelta_unity_group(kelta_register src/register
  register_ops.cpp section_entry.cpp section_properties.cpp steel_profiles.cpp unit_factors.cpp)
kelta_unity_group(kelta_register_ui src/register/ui
  material_window.cpp profile_sketches.cpp register_window.cpp section_window.cpp units_window_texts.cpp)
kelta_unity_group(kelta_results src/results
  animation.cpp bar_drawing.cpp chart_commands.cpp chart_data.cpp chart_figures.cpp chart_markers.cpp chart_prepare.cpp derived_stresses.cpp)
kelta_unity_group(kelta_results src/results
  element_values.cpp global_axes.cpp node_values.cpp palette_handlers.cpp palette_placement.cpp palette_rules.cpp popup_deletes.cpp report_page.cpp)
kelta_unity_group(kelta_results src/results
  result_commands.cpp result_extremes.cpp result_legend.cpp result_points.cpp scheme_calculator.cpp scheme_combinations.cpp scheme_envelope.cpp scheme_superposition.cpp)
kelta_unity_group(kelta_results src/results
  result_picture.cpp scheme_switch.cpp section_chart.cpp spectrum_chart.cpp steel_check.cpp steel_check_scope.cpp steel_section_defaults.cpp stress_commands.cpp)
kelta_unity_group(kelta_results src/results
  surface_drawing.cpp value_labels.cpp)
kelta_unity_group(kelta_results_ui src/results/ui
  animation_windows.cpp chart_panels.cpp chart_readout.cpp chart_window.cpp element_palette.cpp node_palette.cpp palette_frame.cpp palette_windows.cpp)
kelta_unity_group(kelta_results_ui src/results/ui
  report_window.cpp results_display.cpp scheme_chooser_window.cpp section_window.cpp)
kelta_unity_group(kelta_solidview src/solidview
  depth_order.cpp element_faces.cpp section_outline_tables.cpp section_outlines.cpp solid_switch.cpp)
kelta_unity_group(kelta_view src/view
  angled_text.cpp dimensions.cpp drawing_colours.cpp glyphs.cpp load_symbols.cpp mesh_drawing.cpp model_drawing.cpp pictures.cpp)
kelta_unity_group(kelta_view src/view
  object_labels.cpp raster.cpp raster_primitives.cpp repaint.cpp result_canvas.cpp scene_canvas.cpp snapshot_picture.cpp support_symbols.cpp)
kelta_unity_group(kelta_view src/view
  selection.cpp view_commands.cpp view_state.cpp)
kelta_unity_group(kelta_view_ui src/view/ui
  drawing_area.cpp drawing_commands.cpp model_view.cpp view_buttons.cpp view_pane.cpp)
kelta_unity_group(test_modul264_objects tests/modul264
  bar_cells_test.cpp calculix_portal_test.cpp distributed_matrix_test.cpp)
kelta_unity_group(test_modul264_objects tests/modul264
  calculix_surface_test.cpp cut_load_line_test.cpp)
kelta_unity_group(test_modul264_objects tests/modul264
  distributed_test.cpp fibre_frame_dynamics_test.cpp)
kelta_unity_group(test_modul264_objects tests/modul264
  fibre_beam_test.cpp include_direction_test.cpp linear_solver_test.cpp number_text_test.cpp)
kelta_unity_group(test_modul264_objects tests/modul264
  fibre_section_state_test.cpp plastic_tangent_test.cpp)
kelta_unity_group(test_modul264_objects tests/modul264
  module_contract_test.cpp plastic_continuum_test.cpp)
kelta_unity_group(test_modul264_objects tests/modul264
  nonlinear_convergence_test.cpp plastic_edges_test.cpp)
kelta_unity_group(test_modul264_objects tests/modul264
  nonlinear_dynamics_test.cpp plastic_large_displacement_test.cpp)
kelta_unity_group(test_modul264_objects tests/modul264
  nonlinear_impact_test.cpp plastic_laws_test.cpp)
kelta_unity_group(test_modul264_objects tests/modul264
  nonlinear_input_refusal_test.cpp plastic_limits_test.cpp plastic_shell_test.cpp spectrum_test.cpp)
kelta_unity_group(test_modul264_objects tests/modul264
  quadratic_elements_test.cpp resource_limits_test.cpp)
