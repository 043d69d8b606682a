1 Version 1.1
KanalNr Kanalbezeichnung KEinheit dyn.Bereich Funktion
1       Channel_1        Volt     11.00000 CHANNEL_1;10.000000;0.000000;0.000000;1.000000;1.000000;0;0;1;10;
