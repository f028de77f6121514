# Installs the built suite into a scratch prefix (public headers only), then configures, builds and
# runs an outside project that finds it with find_package(quor).
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
file(GLOB_RECURSE internal LIST_DIRECTORIES true ${WORK_DIR}/prefix/include/*)
list(FILTER internal INCLUDE REGEX "/internal(/|$)")
if(internal)
  message(FATAL_ERROR "internal headers were installed: ${internal}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SRC_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
  -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "configure of the outside project failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build --parallel 4 RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "build of the outside project failed: ${rc}")
endif()
execute_process(COMMAND ${WORK_DIR}/build/outside RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message(STATUS "${out}")
if(rc)
  message(FATAL_ERROR "the outside program failed: ${rc}")
endif()
# The README's first program, headless: it must show its form and write the screenshot.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QUOR_HEADLESS=1
  ${WORK_DIR}/build/first_program --screenshot ${WORK_DIR}/first_program.png RESULT_VARIABLE rc)
if(rc OR NOT EXISTS ${WORK_DIR}/first_program.png)
  message(FATAL_ERROR "the first program did not write its screenshot: ${rc}")
endif()
# The README's chart program plots points read from a file.
file(WRITE ${WORK_DIR}/points.txt "0 1\n1 4\n2 9\n3 16\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env QUOR_HEADLESS=1
  ${WORK_DIR}/build/chart_program ${WORK_DIR}/points.txt --screenshot ${WORK_DIR}/chart_program.png
  RESULT_VARIABLE rc)
if(rc OR NOT EXISTS ${WORK_DIR}/chart_program.png)
  message(FATAL_ERROR "the chart program did not write its screenshot: ${rc}")
endif()
# An installed demo starts from the install alone: its run path finds the suite's libraries.
if(EXISTS ${WORK_DIR}/prefix/bin/layers_demo)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH QUOR_HEADLESS=1
    ${WORK_DIR}/prefix/bin/layers_demo --screenshot ${WORK_DIR}/layers_demo.png
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc OR NOT EXISTS ${WORK_DIR}/layers_demo.png)
    message(FATAL_ERROR "the installed layers_demo did not start: ${rc} ${err}")
  endif()
endif()
