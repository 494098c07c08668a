# velmora_library(<target>): a static library of every .cpp file in the calling folder
# (an interface library while the folder has none yet). Link what it needs afterwards with
# target_link_libraries(<target> PUBLIC ...).
function(velmora_library target)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()
