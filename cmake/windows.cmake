# The program for Windows. Two builds take part:
#
# - A build for Windows itself: with cmake/mingw-w64.cmake from Linux (the
#   windows preset), or with MSYS2's MinGW or Visual Studio on Windows. It
#   packs a zip of the program and its documents. Cross-compiled, its tests
#   run under Wine, in a Wine prefix of the build's own: the unit tests, and
#   every transcript and fuzz regression through the program, compared with
#   the native program's output.
# - A native build on Linux with the tests (the README's test command). Where
#   mingw-w64 and Wine are installed it makes such a cross build of the same
#   sources, and its test `windows` runs that build's tests; where they are
#   not, the test is skipped with a line that names the packages.
#   POOLED_LIST_WINDOWS says whether: AUTO where the tools are found, ON
#   always (configuring stops, naming what is missing), OFF never.

set(POOLED_LIST_WINE_PACKAGES wine wine64)

if(WIN32)
  # On Windows a user opens a folder, not /usr: the program and its
  # documents side by side, the documents as text files.
  install(TARGETS pooled-list RUNTIME DESTINATION . COMPONENT zip EXCLUDE_FROM_ALL)
  install(FILES README.md DESTINATION . COMPONENT zip EXCLUDE_FROM_ALL)
  foreach(document ${POOLED_LIST_DOCUMENTS})
    get_filename_component(folder ${document} DIRECTORY)
    install(FILES ${document} DESTINATION ${folder} COMPONENT zip EXCLUDE_FROM_ALL)
  endforeach()
  install(FILES doc/copyright DESTINATION . RENAME copyright.txt COMPONENT zip EXCLUDE_FROM_ALL)
  install(FILES doc/changelog DESTINATION . RENAME changelog.txt COMPONENT zip EXCLUDE_FROM_ALL)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INSTALL_CMAKE_PROJECTS ${PROJECT_BINARY_DIR} ${PROJECT_NAME} zip /)
  if(MINGW)
    # Linked statically, with MSYS2 as with cmake/mingw-w64.cmake, the
    # program needs no MinGW DLL beside it; and the same sources give the
    # same program: no link time in its header.
    target_link_options(pooled-list PRIVATE -static -Wl,--no-insert-timestamp)
  endif()
endif()

if(MSVC)
  # Visual Studio's compiler takes its own options for the same warnings,
  # defines NDEBUG as /DNDEBUG, and calls strerror unsafe.
  set_property(TARGET pooled_list_warnings PROPERTY INTERFACE_COMPILE_OPTIONS /W4 /permissive-
                                                    $<$<BOOL:${POOLED_LIST_WERROR}>:/WX>)
  target_compile_definitions(pooled_list_warnings INTERFACE _CRT_SECURE_NO_WARNINGS)
  foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
    string(REPLACE "/DNDEBUG" "" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
  endforeach()
  get_directory_property(options COMPILE_OPTIONS)
  list(FILTER options EXCLUDE REGEX "^-ffile-prefix-map=")
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${options}")
endif()

# Names the Debian packages of the tools that the tests of a cross build need
# and that are not installed, in POOLED_LIST_WINDOWS_MISSING.
function(pooled_list_windows_missing)
  set(missing "")
  if(NOT CMAKE_CROSSCOMPILING)
    find_program(POOLED_LIST_MINGW_CXX x86_64-w64-mingw32-g++-posix)
    if(NOT POOLED_LIST_MINGW_CXX)
      list(APPEND missing g++-mingw-w64-x86-64-posix)
    endif()
  endif()
  find_program(POOLED_LIST_WINE wine)
  if(NOT POOLED_LIST_WINE)
    list(APPEND missing ${POOLED_LIST_WINE_PACKAGES})
  endif()
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    list(APPEND missing googletest)
  endif()
  list(JOIN missing " " missing)
  set(POOLED_LIST_WINDOWS_MISSING "${missing}" PARENT_SCOPE)
endfunction()

if(CMAKE_CROSSCOMPILING AND WIN32)
  # The playground is the same page wherever it is built; the native build
  # makes it.
  set(POOLED_LIST_WEB OFF CACHE STRING "Build the WebAssembly engine: AUTO, ON or OFF" FORCE)
  if(NOT BUILD_TESTING)
    return()
  endif()

  pooled_list_windows_missing()
  if(POOLED_LIST_WINDOWS_MISSING)
    message(FATAL_ERROR "The tests of the Windows build run under Wine: install the Debian "
                        "packages ${POOLED_LIST_WINDOWS_MISSING}, or configure with "
                        "-DBUILD_TESTING=OFF to build the program alone.")
  endif()

  # Every Windows program of the build runs under Wine, in a prefix of the
  # build's own: the test executables that GoogleTest lists at build time,
  # and every test.
  set(wine bash ${PROJECT_SOURCE_DIR}/cmake/wine.sh ${PROJECT_BINARY_DIR}/wine-prefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${wine})
  # For a test that reads what is typed at a console: script gives Wine a
  # terminal, for which it makes one. The prefix is another: the terminal's
  # hangup at the end takes Wine's processes in it along, which would pull
  # the server from under the other tests.
  set(POOLED_LIST_AT_A_CONSOLE bash ${PROJECT_SOURCE_DIR}/cmake/wine.sh --console
                               ${PROJECT_BINARY_DIR}/wine-console-prefix)

  # Debian's libgtest-dev has GoogleTest for the host only; its sources
  # build for Windows as well.
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  # The native program, whose output the Windows program's must equal:
  # given by the native build that drives this one, or built here.
  set(POOLED_LIST_NATIVE_PROGRAM "" CACHE FILEPATH "The native program, to compare with")
  set(native ${POOLED_LIST_NATIVE_PROGRAM})
  if(NOT native)
    include(ExternalProject)
    set(native ${PROJECT_BINARY_DIR}/native/pooled-list)
    ExternalProject_Add(
      native_program
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${PROJECT_BINARY_DIR}/native
      CMAKE_ARGS -DBUILD_TESTING=OFF -DPOOLED_LIST_WEB=OFF -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target pooled-list
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON
      BUILD_BYPRODUCTS ${native})
    add_dependencies(pooled-list native_program)
  endif()

  # A session piped in, as a user pipes one: the same output as the native
  # program's, each line ended by CR LF.
  set(session_test ${PROJECT_SOURCE_DIR}/cmake/windows_session_test.sh)
  file(GLOB transcripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/console/transcripts/*.in)
  foreach(input ${transcripts})
    get_filename_component(name ${input} NAME_WE)
    add_test(NAME windows.transcript.${name} COMMAND bash ${session_test} ${native} ${input} --
                                                     ${wine} $<TARGET_FILE:pooled-list>)
  endforeach()
  file(GLOB regressions CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/console/fuzz_regressions/*)
  foreach(input ${regressions})
    get_filename_component(name ${input} NAME)
    add_test(NAME windows.fuzz_regression.${name} COMMAND bash ${session_test} ${native} ${input}
                                                          -- ${wine} $<TARGET_FILE:pooled-list>)
  endforeach()

  # A failed write or read, as far as Wine can make one.
  foreach(case closed_output full_device lost_reader input_directory)
    add_test(NAME windows.io_error.${case}
             COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/windows_io_errors_test.sh ${case} -- ${wine}
                     $<TARGET_FILE:pooled-list>)
  endforeach()

  # The first run of a prefix makes it, which takes Wine a while.
  get_property(tests DIRECTORY PROPERTY TESTS)
  set_tests_properties(${tests} PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
  return()
endif()

if(WIN32 OR NOT BUILD_TESTING)
  return()
endif()

set(POOLED_LIST_WINDOWS AUTO CACHE STRING
                                   "Build for Windows and test under Wine: AUTO, ON or OFF")
set_property(CACHE POOLED_LIST_WINDOWS PROPERTY STRINGS AUTO ON OFF)
if(POOLED_LIST_WINDOWS STREQUAL OFF)
  return()
endif()

pooled_list_windows_missing()
set(windows_build ${PROJECT_BINARY_DIR}/windows)
set(needs "")
if(POOLED_LIST_WINDOWS_MISSING AND POOLED_LIST_WINDOWS STREQUAL ON)
  message(FATAL_ERROR "The Windows build and its tests under Wine need the Debian packages "
                      "${POOLED_LIST_WINDOWS_MISSING}: install them, or configure with "
                      "-DPOOLED_LIST_WINDOWS=AUTO to build without them.")
elseif(POOLED_LIST_WINDOWS_MISSING)
  message(STATUS "The Windows build will not be made, and its tests will be skipped: they need "
                 "the Debian packages ${POOLED_LIST_WINDOWS_MISSING}")
  set(needs --missing "the Debian packages ${POOLED_LIST_WINDOWS_MISSING}")
else()
  include(ExternalProject)
  ExternalProject_Add(
    windows_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${windows_build}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
               -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DBUILD_TESTING=ON
               -DPOOLED_LIST_WERROR=${POOLED_LIST_WERROR}
               -DPOOLED_LIST_NATIVE_PROGRAM=$<TARGET_FILE:pooled-list>
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    DEPENDS pooled-list)
endif()
add_test(NAME windows COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/windows_tests.sh ${needs} --
                              ${windows_build})
set_tests_properties(windows PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
