# The layers, enforced by the build.
#
# Every library and program belongs to one layer, and a layer sees only its own headers and
# those of the layers it uses (and of the layers those use). A target's one include folder is
# its layer's view, build/camadas/<layer>/, which mirrors the source tree: a header the layer
# may see is there as a link to the source file; every other header of the project is there as
# a file whose only line stops the compilation with a message naming the header, its layer and
# the layer that tried to include it. So an include of a higher layer's header fails the build
# on the line that writes it. The include forms that would reach a header past the view (a
# quoted one found beside the including file, an absolute path, "..", a project header in angle
# brackets, a macro) are refused by a check of the layers' sources that runs before any of the
# layers' targets compiles, whichever target is built (cmake/VerificaIncludes.cmake).
#
# A header belongs to the layer of the library that compiles the .cpp of the same name, or that
# lists the header itself among its sources (a header with no .cpp). The tests stand above every
# layer and see the whole source tree (tests/support).
#
#   pel_camada(<layer> [USA <lower layers>...])   declares a layer and the layers it uses
#   pel_na_camada(<layer> <targets>...)           puts targets in a layer and gives them its view
#   pel_pasta_na_camada(<layer>)                  gives every target of a folder of programs
#                                                 without headers (bench/) the layer's view
#   pel_monta_camadas()                           writes the views, once every target is declared

set_property(GLOBAL PROPERTY PEL_CAMADAS "")
set(PEL_VERIFICA_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/VerificaIncludes.cmake)

function(_pel_exige_camada camada quem)
  get_property(declarada GLOBAL PROPERTY PEL_CAMADA_${camada}_DECLARADA)
  if(NOT declarada)
    message(FATAL_ERROR "${quem}: no layer named ${camada} is declared before it.")
  endif()
endfunction()

function(pel_camada camada)
  cmake_parse_arguments(ARG "" "" "USA" ${ARGN})
  foreach(usada IN LISTS ARG_USA)
    _pel_exige_camada(${usada} "layer ${camada}")
  endforeach()
  set_property(GLOBAL PROPERTY PEL_CAMADA_${camada}_DECLARADA TRUE)
  set_property(GLOBAL PROPERTY PEL_CAMADA_${camada}_USA "${ARG_USA}")
  set_property(GLOBAL APPEND PROPERTY PEL_CAMADAS ${camada})
endfunction()

function(pel_na_camada camada)
  _pel_exige_camada(${camada} pel_na_camada)
  foreach(alvo IN LISTS ARGN)
    target_include_directories(${alvo} PRIVATE ${CMAKE_BINARY_DIR}/camadas/${camada})
    set_property(GLOBAL APPEND PROPERTY PEL_CAMADA_${camada}_ALVOS ${alvo})
  endforeach()
endfunction()

function(pel_pasta_na_camada camada)
  _pel_exige_camada(${camada} pel_pasta_na_camada)
  include_directories(${CMAKE_BINARY_DIR}/camadas/${camada})
  set_property(GLOBAL APPEND PROPERTY PEL_PASTAS_EM_CAMADA ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# The layers a layer sees: itself and, transitively, the layers it uses.
function(_pel_camadas_visiveis camada saida)
  set(visiveis ${camada})
  set(pendentes ${camada})
  while(pendentes)
    list(POP_FRONT pendentes atual)
    get_property(usadas GLOBAL PROPERTY PEL_CAMADA_${atual}_USA)
    foreach(usada IN LISTS usadas)
      if(NOT usada IN_LIST visiveis)
        list(APPEND visiveis ${usada})
        list(APPEND pendentes ${usada})
      endif()
    endforeach()
  endwhile()
  set(${saida} ${visiveis} PARENT_SCOPE)
endfunction()

# Writes `conteudo` to `arquivo` only when it differs, so that an unchanged view keeps its
# files' times.
function(_pel_escreve_se_mudou arquivo conteudo)
  if(EXISTS ${arquivo} AND NOT IS_SYMLINK ${arquivo})
    file(READ ${arquivo} atual)
    if(atual STREQUAL conteudo)
      return()
    endif()
  endif()
  file(REMOVE ${arquivo})
  file(WRITE ${arquivo} "${conteudo}")
endfunction()

function(_pel_liga_se_mudou arquivo origem)
  if(IS_SYMLINK ${arquivo})
    file(READ_SYMLINK ${arquivo} atual)
    if(atual STREQUAL origem)
      return()
    endif()
  endif()
  file(REMOVE ${arquivo})
  get_filename_component(pasta ${arquivo} DIRECTORY)
  file(MAKE_DIRECTORY ${pasta})
  file(CREATE_LINK ${origem} ${arquivo} SYMBOLIC)
endfunction()

function(pel_monta_camadas)
  get_property(camadas GLOBAL PROPERTY PEL_CAMADAS)

  # Each header's layer, from the sources of the layer's targets.
  set(cabecalhos "")
  set(pastas "")
  foreach(camada IN LISTS camadas)
    get_property(alvos GLOBAL PROPERTY PEL_CAMADA_${camada}_ALVOS)
    foreach(alvo IN LISTS alvos)
      get_target_property(fontes ${alvo} SOURCES)
      get_target_property(pastaAlvo ${alvo} SOURCE_DIR)
      foreach(fonte IN LISTS fontes)
        cmake_path(ABSOLUTE_PATH fonte BASE_DIRECTORY ${pastaAlvo} NORMALIZE)
        cmake_path(REPLACE_EXTENSION fonte LAST_ONLY .h OUTPUT_VARIABLE cabecalho)
        if(NOT EXISTS ${cabecalho})
          continue()
        endif()
        cmake_path(RELATIVE_PATH cabecalho BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
        if(DEFINED PEL_DONO_${cabecalho} AND NOT PEL_DONO_${cabecalho} STREQUAL camada)
          message(FATAL_ERROR "${cabecalho} is compiled in layers ${PEL_DONO_${cabecalho}} and ${camada}.")
        endif()
        set(PEL_DONO_${cabecalho} ${camada})
        list(APPEND cabecalhos ${cabecalho})
        string(REGEX REPLACE "/.*" "" pasta ${cabecalho})
        list(APPEND pastas ${pasta})
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES cabecalhos)
  list(REMOVE_DUPLICATES pastas)

  # The layers' includes take only the forms the views below can refuse: checked on every
  # build, before any target of a layer compiles, so that building one target alone checks too.
  string(REPLACE ";" "," listaPastas "${pastas}")
  add_custom_target(pel_includes_pela_raiz ALL
    COMMAND ${CMAKE_COMMAND} -DRAIZ=${CMAKE_SOURCE_DIR} -DPASTAS=${listaPastas}
            -P ${PEL_VERIFICA_INCLUDES}
    VERBATIM)
  set(alvosEmCamada "")
  foreach(camada IN LISTS camadas)
    get_property(alvos GLOBAL PROPERTY PEL_CAMADA_${camada}_ALVOS)
    list(APPEND alvosEmCamada ${alvos})
  endforeach()
  get_property(pastasEmCamada GLOBAL PROPERTY PEL_PASTAS_EM_CAMADA)
  foreach(pasta IN LISTS pastasEmCamada)
    get_property(alvos DIRECTORY ${pasta} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND alvosEmCamada ${alvos})
  endforeach()
  foreach(alvo IN LISTS alvosEmCamada)
    add_dependencies(${alvo} pel_includes_pela_raiz)
  endforeach()

  # Every header of the layers' folders must belong to one, or it would be seen by none.
  foreach(pasta IN LISTS pastas)
    file(GLOB_RECURSE presentes CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${pasta}/*.h)
    foreach(cabecalho IN LISTS presentes)
      if(NOT DEFINED PEL_DONO_${cabecalho})
        message(FATAL_ERROR "${cabecalho} belongs to no layer: list it among the sources of its "
                            "library (or compile its .cpp there).")
      endif()
    endforeach()
  endforeach()

  foreach(camada IN LISTS camadas)
    _pel_camadas_visiveis(${camada} visiveis)
    set(vista ${CMAKE_BINARY_DIR}/camadas/${camada})
    set(esperados "")
    foreach(cabecalho IN LISTS cabecalhos)
      set(dono ${PEL_DONO_${cabecalho}})
      list(APPEND esperados ${vista}/${cabecalho})
      if(dono IN_LIST visiveis)
        _pel_liga_se_mudou(${vista}/${cabecalho} ${CMAKE_SOURCE_DIR}/${cabecalho})
      else()
        _pel_escreve_se_mudou(${vista}/${cabecalho}
          "#error \"layer ${camada} may not include ${cabecalho}, of layer ${dono} (layers: cmake/Camadas.cmake and the top CMakeLists.txt)\"\n")
      endif()
    endforeach()
    # Headers renamed or removed since the last run leave the view too.
    file(GLOB_RECURSE existentes LIST_DIRECTORIES false ${vista}/*)
    foreach(existente IN LISTS existentes)
      if(NOT existente IN_LIST esperados)
        file(REMOVE ${existente})
      endif()
    endforeach()
  endforeach()
endfunction()
