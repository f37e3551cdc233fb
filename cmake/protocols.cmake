# Lets a dependency expression name a protocol by its type. The GUID stays written once, in the header.
include_guard(GLOBAL)

file(GLOB_RECURSE headers ${PROJECT_SOURCE_DIR}/include/*.h)
foreach(header IN LISTS headers ITEMS ${PROJECT_SOURCE_DIR}/board/protocols.h)
  file(READ ${header} text)
  string(APPEND QV_PROTOCOL_DECLARATIONS "${text}")
endforeach()

# Replaces each protocol type in the list `variable` by its GUID.
function(_qv_protocol_guids variable)
  set(guids)
  foreach(term IN LISTS ${variable})
    if(term STREQUAL TRUE)
      list(APPEND guids TRUE)
    elseif(QV_PROTOCOL_DECLARATIONS MATCHES "struct ${term} [^{]*{[^}\"]*kGuid = \"([-0-9A-F]+)\"")
      list(APPEND guids ${CMAKE_MATCH_1})
    else()
      message(FATAL_ERROR "No header declares the protocol ${term}")
    endif()
  endforeach()
  set(${variable} ${guids} PARENT_SCOPE)
endfunction()
