# Misuse of a typed library declaration must not compile. Each case compiles
# tests/compile/library_function_use.cpp with the tree's own compiler and must
# fail with the diagnostic given; "accepted" must compile, so a broken harness
# (a missing header, a wrong flag) cannot pass as a rejection.
function(quorvel_compile_checks)
  set(cases
    "accepted|"
    "too_few_arguments|no match for call"
    "too_many_arguments|no match for call"
    "number_for_text|no matching function for call"
    "text_object_for_text|no matching function for call"
    "text_for_number|no match for call"
    "signed_for_unsigned|no match for call"
    "callback_of_another_signature|no match for call"
    "floating_point_parameter|each parameter must be an integer")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    list(APPEND cases "callback_of_another_convention|no match for call")
  endif()
  foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 case)
    list(LENGTH parts n)
    set(expect "")
    if(n GREATER 1)
      list(GET parts 1 expect)
    endif()
    add_test(NAME LibraryFunctionCompile.${case}
      COMMAND ${CMAKE_COMMAND}
        -DCOMPILER=${CMAKE_CXX_COMPILER}
        -DSOURCE=${PROJECT_SOURCE_DIR}/tests/compile/library_function_use.cpp
        -DINCLUDE=${PROJECT_SOURCE_DIR}/src
        -DCASE=${case}
        "-DEXPECT=${expect}"
        -P ${PROJECT_SOURCE_DIR}/tests/compile/compile_case.cmake)
  endforeach()
endfunction()
