# The rules behind the shared dialogs: field reading and checking, the colour table's values,
# the options, the explorer's listing rules, the file list.
kolvar_test(kolvar_core_dialog_rules_tests
  SOURCES DataExchangeTest.cpp ColourValueTest.cpp GradientBarTest.cpp ProgramRegistryTest.cpp
          ExplorerRulesTest.cpp SpeedBenchTest.cpp
  LINKS kolvar_core_general)
