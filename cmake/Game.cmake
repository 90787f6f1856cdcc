# The game library: shell, screens, activities and host services.
add_library(brightpath_game STATIC
  shell/app_delegate.cpp
  shell/globals.cpp
  shell/screen.cpp
  shell/screen_catalog.cpp
  shell/sound_action.cpp
  activities/tracing/phase_1_tracing.cpp
  activities/tracing/paint_area.cpp
  activities/guess_object/phase_4_guess_objects.cpp
  activities/guess_object/random_order.cpp
  screens/progress_store.cpp
  host/ad_calls.cpp
  host/host_activity.cpp
)
target_include_directories(brightpath_game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(brightpath_game PUBLIC engine)
