# Warnings as errors for the project's own targets (applied by fw_module and friends).
set(FW_WARNING_FLAGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
