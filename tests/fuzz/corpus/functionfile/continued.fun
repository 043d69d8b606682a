2 Version 1.0
KanalNr Kanalbezeichnung KEinheit dyn.Bereich Funktion
1       Differenz        kN        1.10000 DIFFERENZ;-10.000000;-20.000000;-30.000000;1.000000;5.000000;1?
                                            ;2;1;10;
2       B                V         abc     B;1;2;3;4;5;9;9;1;1;
