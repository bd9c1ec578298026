# cmake -DRAIZ=<source root> -DPASTAS=<folder,folder...> -P VerificaIncludes.cmake
#
# A quoted include of the layers' code must name its header from the source root
# ("db/SQLConnection.h"). The compiler looks a quoted name up in the including file's own
# folder before the layer's view, so "../config/BaseDados.h", or a bare "TFrmQuadroBase.h" in a
# folder that holds more than one layer, would reach a header the layer may not see.
string(REPLACE "," ";" pastas "${PASTAS}")
set(erros "")
foreach(pasta IN LISTS pastas)
  file(GLOB_RECURSE fontes RELATIVE ${RAIZ} ${RAIZ}/${pasta}/*.h ${RAIZ}/${pasta}/*.cpp)
  foreach(fonte IN LISTS fontes)
    file(STRINGS ${RAIZ}/${fonte} linhas REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(linha IN LISTS linhas)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" cabecalho "${linha}")
      if(NOT cabecalho MATCHES "/" OR cabecalho MATCHES "(^|/)\\.\\.?/")
        string(APPEND erros "${fonte}: #include \"${cabecalho}\" does not name the header from the source root\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(erros)
  message(FATAL_ERROR "${erros}(layers: cmake/Camadas.cmake)")
endif()
