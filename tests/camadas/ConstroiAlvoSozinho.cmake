# cmake -DCASO=<case> -DPROJETO=<tests/camadas/projeto> -DCAMADAS=<cmake/Camadas.cmake>
#       -DPASTA=<work folder> -DGERADOR=<generator> -DCOMPILADOR=<C++ compiler> -P ConstroiAlvoSozinho.cmake
#
# Copies the two-layer project, writes the lower layer's source with the include of the case,
# configures it and builds the lower layer's library alone. A refused include must stop that
# build with its refusal's message; the allowed one must build.
set(inclusoes
  "relativa|#include \"../alta/Alta.h\"|baixa/Baixa.cpp: #include"
  "angulares|#include <alta/Alta.h>|baixa/Baixa.cpp: #include"
  "absoluta|#include \"${PASTA}/fonte/alta/Alta.h\"|baixa/Baixa.cpp: #include"
  "vizinha|#include \"painel/Painel.h\"|baixa/Baixa.cpp: #include"
  "pela_raiz|#include \"alta/Alta.h\"|may not include alta/Alta.h, of layer alta"
  "permitida|#include \"baixa/Baixa.h\"|")
set(achado FALSE)
foreach(inclusao IN LISTS inclusoes)
  string(REPLACE "|" ";" partes "${inclusao}")
  list(GET partes 0 nome)
  if(nome STREQUAL CASO)
    list(GET partes 1 linha)
    list(LENGTH partes quantas)
    set(recusa "")
    if(quantas GREATER 2)
      list(GET partes 2 recusa)
    endif()
    set(achado TRUE)
  endif()
endforeach()
if(NOT achado)
  message(FATAL_ERROR "no case named ${CASO}")
endif()

file(REMOVE_RECURSE ${PASTA})
file(COPY ${PROJETO}/ DESTINATION ${PASTA}/fonte)
file(WRITE ${PASTA}/fonte/baixa/Baixa.cpp "${linha}\n\nint Baixa() { return 1; }\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${PASTA}/fonte -B ${PASTA}/construcao -G ${GERADOR}
          -DCMAKE_CXX_COMPILER=${COMPILADOR} -DPEL_CAMADAS=${CAMADAS}
  RESULT_VARIABLE configurou OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
if(NOT configurou EQUAL 0)
  message(FATAL_ERROR "configuring the project failed:\n${saida}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CMAKE_COMMAND} --build ${PASTA}/construcao --target pel_baixa
  RESULT_VARIABLE construiu OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
if(recusa)
  if(construiu EQUAL 0)
    message(FATAL_ERROR "pel_baixa built with ${linha}:\n${saida}")
  endif()
  string(FIND "${saida}" "${recusa}" onde)
  if(onde EQUAL -1)
    message(FATAL_ERROR "building pel_baixa with ${linha} failed without \"${recusa}\":\n${saida}")
  endif()
elseif(NOT construiu EQUAL 0)
  message(FATAL_ERROR "pel_baixa did not build with ${linha}:\n${saida}")
endif()
