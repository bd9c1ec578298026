# cmake -DRAIZ=<source root> -DPASTAS=<folder,folder...> -P VerificaIncludes.cmake
#
# A layer's include path is its view alone (cmake/Camadas.cmake); these are the include forms
# that would reach a header past it, and that the build refuses in the layers' folders:
#   - a quoted include that does not name its header from the source root ("db/SQLConnection.h"):
#     the compiler looks a quoted name up in the including file's own folder before the view, so
#     "../config/BaseDados.h", a bare "TFrmQuadroBase.h", or "preview/JanelaPrevia.h" written in
#     report/ (where report/preview/ lies beside the file) reaches the header itself;
#   - an absolute path, quoted or in angle brackets;
#   - a path with "." or ".." in it, quoted or in angle brackets;
#   - a project header in angle brackets (by its path or by its file name): angle brackets are
#     for the headers of the system and of other libraries;
#   - a header named through a macro, which this check cannot follow.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" pastas "${PASTAS}")

# The file names of the project's headers, for the angle-bracket form.
set(nomesProjeto "")
foreach(pasta IN LISTS pastas)
  file(GLOB_RECURSE cabecalhos ${RAIZ}/${pasta}/*.h)
  foreach(cabecalho IN LISTS cabecalhos)
    get_filename_component(nome ${cabecalho} NAME)
    list(APPEND nomesProjeto ${nome})
  endforeach()
endforeach()

set(erros "")
foreach(pasta IN LISTS pastas)
  file(GLOB_RECURSE fontes RELATIVE ${RAIZ} ${RAIZ}/${pasta}/*.h ${RAIZ}/${pasta}/*.cpp)
  foreach(fonte IN LISTS fontes)
    get_filename_component(pastaFonte ${RAIZ}/${fonte} DIRECTORY)
    file(STRINGS ${RAIZ}/${fonte} linhas REGEX "^[ \t]*#[ \t]*(include|include_next|import)([^A-Za-z0-9_]|$)")
    foreach(linha IN LISTS linhas)
      string(STRIP "${linha}" linha)
      set(motivo "")
      if(linha MATCHES "^#[ \t]*[a-z_]+[ \t]*\"([^\"]*)\"")
        set(cabecalho "${CMAKE_MATCH_1}")
        if(cabecalho MATCHES "^/")
          set(motivo "names its header by an absolute path")
        elseif(NOT cabecalho MATCHES "/" OR cabecalho MATCHES "(^|/)\\.\\.?(/|$)")
          set(motivo "does not name the header from the source root")
        elseif(EXISTS ${pastaFonte}/${cabecalho} AND NOT pastaFonte STREQUAL RAIZ)
          set(motivo "is found beside the including file, past the layer's view")
        endif()
      elseif(linha MATCHES "^#[ \t]*[a-z_]+[ \t]*<([^>]*)>")
        set(cabecalho "${CMAKE_MATCH_1}")
        get_filename_component(nome "${cabecalho}" NAME)
        if(cabecalho MATCHES "^/")
          set(motivo "names its header by an absolute path")
        elseif(cabecalho MATCHES "(^|/)\\.\\.?(/|$)")
          set(motivo "has \".\" or \"..\" in its path")
        elseif(EXISTS ${RAIZ}/${cabecalho} OR nome IN_LIST nomesProjeto)
          set(motivo "names a header of the project in angle brackets (quote it, from the source root)")
        endif()
      else()
        set(motivo "names its header through a macro")
      endif()
      if(motivo)
        string(APPEND erros "${fonte}: ${linha}: ${motivo}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(erros)
  message(FATAL_ERROR "${erros}(layers: cmake/Camadas.cmake)")
endif()
