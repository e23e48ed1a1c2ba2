# Run by `cmake --install` after the desktop entry is in place: its Exec lines name the program by its
# full path under the prefix, so that the menu starts it from any prefix, whether or not that bin/ is
# on the desktop session's PATH. A prefix that the entry would have to quote keeps the bare name.
if(CMAKE_INSTALL_PREFIX MATCHES "^/[A-Za-z0-9/._+-]*$")
  set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/ovenfeest.desktop")
  file(READ "${entry}" text)
  string(REPLACE "\nExec=ovenfeest" "\nExec=${CMAKE_INSTALL_PREFIX}/bin/ovenfeest" text "${text}")
  file(WRITE "${entry}" "${text}")
endif()
