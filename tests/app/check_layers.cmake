# Each folder of the desktop program includes its own headers and those of
# the folders below it, never one above: resources/ and shell/ at the bottom
# (shell/ may read the string table of resources/), grid/ above them,
# batch/ and options/ side by side above grid/, and interactive/, the main
# window, on top. A header of a folder above would tie the lower folder to
# the window it serves. Run with -DAPP=<the app folder>.
cmake_minimum_required(VERSION 3.25)

set(areas resources shell grid batch options interactive)
set(below_resources resources)
set(below_shell shell resources)
set(below_grid grid shell resources)
set(below_batch batch grid shell resources)
set(below_options options grid shell resources)
set(below_interactive interactive options batch grid shell resources)

set(upward "")
foreach(area IN LISTS areas)
  file(GLOB sources "${APP}/${area}/*.h" "${APP}/${area}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "no sources in ${APP}/${area}")
  endif()
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include \"[a-z_]+/")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" folder "${include}")
      if(folder IN_LIST areas AND NOT folder IN_LIST below_${area})
        file(RELATIVE_PATH name "${APP}" "${source}")
        string(APPEND upward "  ${name}: ${include}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(upward)
  message(FATAL_ERROR "includes of a folder above:\n${upward}")
endif()
