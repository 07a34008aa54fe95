# The modal dialogs and the scroll bar.
fw_module(NAME keltra_dialogs
  SOURCES Dialog.cpp MessageDialog.cpp YesNoDialog.cpp NodeDialog.cpp
  DEPS engine_core engine_layout keltra_animations keltra_sound)

fw_module(NAME keltra_scrollbar
  SOURCES ScrollBar.cpp
  DEPS engine_core engine_ui engine_storage keltra_animations keltra_sound)
