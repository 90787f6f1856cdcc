# The game library: shell, screens, activities and host services.
add_library(brightpath_game STATIC
  shell/app_delegate.cpp
  shell/globals.cpp
  shell/screen.cpp
  shell/screen_catalog.cpp
  shell/sound_action.cpp
  shell/random_order.cpp
  shell/activity_controls.cpp
  shell/endless_actions.cpp
  shell/backdrop.cpp
  shell/press_pulse.cpp
  activities/tracing/phase_1_tracing.cpp
  activities/tracing/paint_area.cpp
  activities/guess_object/phase_4_guess_objects.cpp
  activities/find_letter/phase_3_find_letter.cpp
  activities/find_letter/letter_pictures.cpp
  activities/find_letter/drop_match.cpp
  activities/picture_words/phase_2_words.cpp
  activities/picture_words/letter_content.cpp
  screens/progress_store.cpp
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
  host/ad_calls.cpp
  host/host_activity.cpp
  host/brightpath_activity.cpp
  host/web_address.cpp
)
target_include_directories(brightpath_game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(brightpath_game PUBLIC engine)
