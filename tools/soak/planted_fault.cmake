# Runs the soak with one planted money fault and passes when the referee
# reports it on every machine named: the soak ends with status 1 and each
# machine's line says the money was not conserved.
#   cmake -DSOAK=<soak> -DFAULT=<fault> -DFRAMES=<n> -DMACHINES=<a,b> -P planted_fault.cmake
string(REPLACE "," ";" MACHINES "${MACHINES}")
execute_process(COMMAND ${SOAK} --frames ${FRAMES} --plant ${FAULT} ${MACHINES}
                RESULT_VARIABLE Status OUTPUT_VARIABLE Output ERROR_VARIABLE Errors)
message("${Output}${Errors}")
if(NOT Status EQUAL 1)
  message(FATAL_ERROR "the soak ended with status ${Status}, not 1")
endif()
foreach(Machine IN LISTS MACHINES)
  string(REGEX MATCH "(^|\n)${Machine} [^\n]*money NOT conserved" Found "${Output}")
  if(NOT Found)
    message(FATAL_ERROR "the referee did not report ${FAULT} on ${Machine}")
  endif()
endforeach()
