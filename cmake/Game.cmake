# The game, one target per layer, each linking only the layers it may use
# (docs/ARCHITECTURE.md); the build checks every include against these links.
#   shell       the screens' shared base: knows the engine, no screen
#   host        ad requests, the host app's methods
#   screens     front screens and level selection
#   activities  the four activities of a letter
# The catalogue of every screen and the application delegate are in app/.

add_library(game_shell STATIC
  shell/asset_names.cpp
  shell/content_pack.cpp
  shell/globals.cpp
  shell/screen.cpp
  shell/screen_catalog.cpp
  shell/sound_action.cpp
  shell/sound_switches.cpp
  shell/random_order.cpp
  shell/activity_controls.cpp
  shell/endless_actions.cpp
  shell/backdrop.cpp
  shell/press_pulse.cpp
  shell/hold_ring.cpp
)
target_link_libraries(game_shell PUBLIC engine_actions engine_input engine_render engine_runtime)
# shell/activities.h's rows, from the activity table the asset build also
# reads. Generated at configure time; editing the table reconfigures.
find_program(BRIGHTPATH_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT BRIGHTPATH_PYTHON)
  find_program(BRIGHTPATH_PYTHON python3 REQUIRED)
endif()
set(activity_table ${CMAKE_SOURCE_DIR}/assets/activities.tsv)
set(activity_generator ${CMAKE_SOURCE_DIR}/assets/common/activities.py)
set(activity_rows ${CMAKE_BINARY_DIR}/generated/shell/activity_rows.inc)
execute_process(
  COMMAND ${BRIGHTPATH_PYTHON} ${activity_generator} --cxx-rows ${activity_rows} ${activity_table}
  RESULT_VARIABLE activity_result
  ERROR_VARIABLE activity_error)
if(NOT activity_result EQUAL 0)
  message(FATAL_ERROR "${activity_error}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${activity_table} ${activity_generator})
target_include_directories(game_shell PUBLIC ${CMAKE_BINARY_DIR}/generated)
brightpath_module(game_shell FOLDERS shell)

add_library(game_host STATIC
  host/ad_calls.cpp
  host/host_activity.cpp
  host/brightpath_activity.cpp
  host/web_address.cpp
)
target_link_libraries(game_host PUBLIC engine_runtime)
brightpath_module(game_host FOLDERS host)

add_library(game_screens STATIC
  screens/progress_store.cpp
  screens/progress_history.cpp
  screens/progress_reset.cpp
  screens/play_time.cpp
  screens/corner_dates.cpp
  screens/activity_panel.cpp
  screens/splash_screen.cpp
  screens/main_screen.cpp
  screens/home_animations.cpp
  screens/parent_control_view.cpp
  screens/splash_screen_for_level.cpp
  screens/level_screen.cpp
  screens/sublevel_screen.cpp
  screens/selection_controls.cpp
  screens/parents_corner.cpp
  screens/progress_board.cpp
  screens/practice_sheets.cpp
)
target_link_libraries(game_screens PUBLIC game_shell game_host)
brightpath_module(game_screens FOLDERS screens)

add_library(game_activities STATIC
  activities/tracing/phase_1_tracing.cpp
  activities/tracing/paint_area.cpp
  activities/guess_object/phase_4_guess_objects.cpp
  activities/find_letter/phase_3_find_letter.cpp
  activities/find_letter/letter_pictures.cpp
  activities/find_letter/drop_match.cpp
  activities/picture_words/phase_2_words.cpp
  activities/picture_words/letter_content.cpp
)
target_link_libraries(game_activities PUBLIC game_screens game_shell)
brightpath_module(game_activities FOLDERS
  activities/tracing activities/guess_object activities/find_letter activities/picture_words)

# Every layer of the game, for the executables and the tests.
add_library(brightpath_game INTERFACE)
target_link_libraries(brightpath_game INTERFACE game_activities game_screens game_shell game_host)
