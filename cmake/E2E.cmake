# End-to-end tests of the real game in a private X server (Xvfb), driven with
# xdotool and looked at with ImageMagick; plus the installed desktop files.
# A test whose tools are missing reports itself skipped (scripts/deps.sh test
# installs them), except in CI (CI=true), where it fails.
if(NOT TARGET PkgConfig::X11)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
endif()

add_executable(korvane-wm-close tests/e2e/wm_close.cpp)
target_link_libraries(korvane-wm-close PRIVATE PkgConfig::X11)
pkg_check_modules(XFIXES REQUIRED IMPORTED_TARGET xfixes)
add_executable(korvane-cursor-image tests/e2e/cursor_image.cpp)
target_link_libraries(korvane-cursor-image PRIVATE PkgConfig::X11 PkgConfig::XFIXES)
add_executable(korvane-x-storm tests/e2e/x_storm.cpp)
target_link_libraries(korvane-x-storm PRIVATE PkgConfig::X11)
# Preloaded into the game to kill it in the middle of attaching its shared
# memory to the X server.
add_library(korvane_kill_in_shm_attach MODULE tests/shims/KillInShmAttach.cpp)
target_link_libraries(korvane_kill_in_shm_attach PRIVATE PkgConfig::X11)

set(KORVANE_E2E_TESTS window picture orders close no_display scale expose flood lost_display options record_refused record record_full_disk replay maximize place replay_controls replay_end replay_takeover
    window_manager resize_flood huge_replay game_end assist_pointer assist_game assist_end_key assist_notes screen_paths
    end_signals play live_controls)
foreach(name IN LISTS KORVANE_E2E_TESTS)
  add_test(NAME e2e.${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/${name}.sh)
  set_tests_properties(e2e.${name} PROPERTIES
    ENVIRONMENT "KORVANE=$<TARGET_FILE:korvane>;KORVANE_WM_CLOSE=$<TARGET_FILE:korvane-wm-close>;KORVANE_X_STORM=$<TARGET_FILE:korvane-x-storm>;KORVANE_HEADLESS=$<TARGET_FILE:korvane-headless>;KORVANE_CURSOR_IMAGE=$<TARGET_FILE:korvane-cursor-image>;KORVANE_KILL_IN_SHM_ATTACH=$<TARGET_FILE:korvane_kill_in_shm_attach>"
    SKIP_RETURN_CODE 77
    TIMEOUT 90
    LABELS e2e)
endforeach()

add_test(NAME e2e.install COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/install.sh ${CMAKE_BINARY_DIR})
set_tests_properties(e2e.install PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 90 LABELS e2e)
