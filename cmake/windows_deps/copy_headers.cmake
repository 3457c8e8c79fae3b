# Copies what GLOB (a file or a folder under FROM) names into TO; a GLOB that names nothing
# is passed over (darts.h sits at the top of one version's source, in src/ of another).
#
#   cmake -DGLOB=include/tclap -DFROM=SOURCE -DTO=PREFIX/include -P copy_headers.cmake
if(IS_DIRECTORY "${FROM}/${GLOB}")
  file(COPY "${FROM}/${GLOB}" DESTINATION "${TO}")
elseif(EXISTS "${FROM}/${GLOB}")
  file(COPY "${FROM}/${GLOB}" DESTINATION "${TO}")
endif()
