# Build helpers shared by the top-level list: libraries are made from every source in their folders,
# so adding a unit needs no edit here.

set(QUOR_ALL_LIBRARIES "" CACHE INTERNAL "")

function(quor_add_library name type)
  cmake_parse_arguments(Q "" "" "DIRS;DEPS" ${ARGN})
  set(srcs "")
  set(hdrs "")
  foreach(d IN LISTS Q_DIRS)
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    file(GLOB h CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.h)
    list(APPEND srcs ${s})
    list(APPEND hdrs ${h})
    foreach(hf IN LISTS h)
      install(FILES ${hf} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quor/${d})
    endforeach()
  endforeach()
  if(NOT srcs)
    # A folder whose units are not written yet: header-only interface so dependants still link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE
      $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/quor>)
    if(Q_DEPS)
      target_link_libraries(${name} INTERFACE ${Q_DEPS})
    endif()
  else()
    add_library(${name} ${type} ${srcs} ${hdrs})
    target_include_directories(${name} PUBLIC
      $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/quor>)
    if(Q_DEPS)
      target_link_libraries(${name} PUBLIC ${Q_DEPS})
    endif()
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
  add_library(quor::${name} ALIAS ${name})
  set(QUOR_ALL_LIBRARIES ${QUOR_ALL_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

# One executable per folder below demos/, linked with everything it may use.
function(quor_add_demos)
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/demos/*)
  foreach(d IN LISTS dirs)
    if(IS_DIRECTORY ${d})
      file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp)
      if(s)
        get_filename_component(n ${d} NAME)
        add_executable(${n} ${s})
        target_link_libraries(${n} PRIVATE quorchart quorcontrols quorterra_rt quormol_rt)
        install(TARGETS ${n} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
      endif()
    endif()
  endforeach()
endfunction()

function(quor_install_package)
  set(targets "")
  foreach(t IN LISTS QUOR_ALL_LIBRARIES)
    list(APPEND targets ${t})
  endforeach()
  install(TARGETS ${targets} EXPORT quorTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(EXPORT quorTargets NAMESPACE quor:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/quor)
  include(CMakePackageConfigHelpers)
  configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/quorConfig.cmake.in
    ${CMAKE_BINARY_DIR}/quorConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/quor)
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/quorConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/quorConfig.cmake ${CMAKE_BINARY_DIR}/quorConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/quor)
endfunction()
