# The rules behind the shared dialogs that more than one library uses: field reading and
# checking, the explorer's listing rules.
kolvar_test(kolvar_core_dialog_rules_tests
  SOURCES DataExchangeTest.cpp ExplorerRulesTest.cpp
  LINKS kolvar_core_general)
