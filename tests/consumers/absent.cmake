# Fails where FILE exists: a file that an install must not write.
if(EXISTS "${FILE}")
  message(FATAL_ERROR "${FILE} was installed")
endif()
