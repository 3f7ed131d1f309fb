# Compiles one case of a snippet (syntax only). With EXPECT empty the case must
# compile; otherwise it must fail, and the compiler's output must hold EXPECT,
# so that it fails for the reason the case is about.
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${INCLUDE} -DCASE_${CASE} ${SOURCE}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(EXPECT STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "case ${CASE} should compile, but:\n${output}")
  endif()
  message(STATUS "case ${CASE} compiles")
else()
  if(result EQUAL 0)
    message(FATAL_ERROR "case ${CASE} compiled, but must not")
  endif()
  string(FIND "${output}" "${EXPECT}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "case ${CASE} failed to compile, but not with \"${EXPECT}\":\n${output}")
  endif()
  message(STATUS "case ${CASE} is refused: ${EXPECT}")
endif()
