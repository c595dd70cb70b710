# The headers, the libraries, schemadump, and the package for find_package(herd).

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

foreach(name IN ITEMS json k8s bouncerherd frontdesk)
  install(TARGETS herd_${name} EXPORT herdTargets INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(DIRECTORY crates/${name}/include/ TYPE INCLUDE)
endforeach()

if(HERD_BUILD_SCHEMADUMP)
  install(TARGETS schemadump)
endif()

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/herd)
write_basic_package_version_file(herdConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(EXPORT herdTargets NAMESPACE herd:: DESTINATION ${package_dir})
install(FILES cmake/herdConfig.cmake ${PROJECT_BINARY_DIR}/herdConfigVersion.cmake
  DESTINATION ${package_dir})
