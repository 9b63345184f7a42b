# Runs brelka_screenshots (with the real grid) and checks that every expected picture is there
# and is a PNG file.
file(REMOVE_RECURSE "${OUTPUT}")
if(NOT EXISTS "${GRID}")
  message(FATAL_ERROR "The real grid ${GRID} is missing: the shared grids folder must sit beside the project.")
endif()
execute_process(COMMAND "${TOOL}" "${OUTPUT}" "${GRID}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "brelka_screenshots failed: ${result}")
endif()
foreach(name main_window main_window_map_grid main_window_gda2020 coordinate_system coordinate_system_gda2020
             select_distortion_grid choose_a_distortion_grid
             output_zone station_name options_view options_interactive_output options_log_file about help
             grid_properties export_progress points_file_transformation points_file_running points_file_gda2020
             folder_transformation create_folder transforming_folder extractor
             points_file_cancelling transforming_folder_cancelling summary_records_not_transformed
             summary_cancelled summary_several_files summary_folder file_worker_missing)
  set(picture "${OUTPUT}/${name}.png")
  if(NOT EXISTS "${picture}")
    message(FATAL_ERROR "missing ${picture}")
  endif()
  file(READ "${picture}" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${picture} is not a PNG file")
  endif()
endforeach()
