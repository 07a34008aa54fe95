# Warnings as errors for the project's own targets (applied by fw_module and friends).
set(FW_WARNING_FLAGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wsuggest-override -Werror
  -Wno-missing-field-initializers)
# GCC 12 at -O3 reports overlapping copies inside std::string concatenation that cannot happen
# (a known false positive of that release); newer compilers keep the warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND FW_WARNING_FLAGS -Wno-restrict)
endif()
