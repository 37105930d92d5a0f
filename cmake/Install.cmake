# cmake --install <build> --prefix <prefix> (or make install PREFIX=<prefix>):
#
#   <prefix>/lib/quorvel/     quorvel, quorvel2, qv_setup and their data files
#                             QUORV.DAT and QV_SETUP.DAT, side by side
#   <prefix>/bin/             quorvel, quorvel2, qv_setup: links to the above
#   <prefix>/share/quorvel/   BINKD.SD, the software definition of binkd's log,
#                             and the sample configuration QUORV.CFG
#   <prefix>/share/doc/quorvel/  README.md, CONFIGURATION.md, SOFTWARE_DEFINITION.md
#
# Each program finds its data beside its real executable, which the links in
# bin/ resolve to. The program directory, where the viewer keeps its
# configuration, index and scratch files, is $QUORVEL_HOME (the sysop's own,
# writable directory); without it, lib/quorvel itself.
set(QV_INSTALL_DIR lib/quorvel)
set(QV_INSTALLED_PROGRAMS)
foreach(program quorvel quorvel2 qv_setup)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${QV_INSTALL_DIR})
    list(APPEND QV_INSTALLED_PROGRAMS ${program})
  endif()
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/viewer/QUORV.DAT ${PROJECT_BINARY_DIR}/setup/QV_SETUP.DAT
        DESTINATION ${QV_INSTALL_DIR})
install(FILES examples/BINKD.SD examples/QUORV.CFG DESTINATION share/quorvel)
install(FILES README.md docs/CONFIGURATION.md docs/SOFTWARE_DEFINITION.md
        DESTINATION share/doc/quorvel)
# Relative links, so that a staged install (DESTDIR) can be moved as a whole.
foreach(program ${QV_INSTALLED_PROGRAMS})
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(REMOVE \"\${bin}/${program}\")
    file(CREATE_LINK \"../${QV_INSTALL_DIR}/${program}\" \"\${bin}/${program}\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/${program} -> ../${QV_INSTALL_DIR}/${program}\")")
endforeach()
