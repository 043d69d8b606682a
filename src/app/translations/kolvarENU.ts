<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_AT">
<context>
    <name>kolvar</name>
    <message>
        <source> (Kernel %1)</source>
        <translation> (Kernel %1)</translation>
    </message>
    <message>
        <source>% of full scale</source>
        <translation>% of full scale</translation>
    </message>
    <message>
        <source>%1
Dateien dieses Typs (%2) können in dieser Version noch nicht geöffnet werden.</source>
        <translation>%1
Files of this type (%2) cannot be opened in this version yet.</translation>
    </message>
    <message>
        <source>%1 MByte</source>
        <translation>%1 MByte</translation>
    </message>
    <message>
        <source>%1. Ordnung</source>
        <translation>Order %1</translation>
    </message>
    <message>
        <source>&amp;90° rechts</source>
        <translation>&amp;90° Cw</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>&amp;Aendern...</source>
        <translation>&amp;Change...</translation>
    </message>
    <message>
        <source>&amp;Aqua Style</source>
        <translation>&amp;Aqua Style</translation>
    </message>
    <message>
        <source>&amp;Aufzulistender Dateityp:</source>
        <translation>&amp;Files of type:</translation>
    </message>
    <message>
        <source>&amp;Ausschneiden</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Auszoomen</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Blue Style</source>
        <translation>&amp;Blue Style</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Daten bearbeiten</source>
        <translation>E&amp;dit Data</translation>
    </message>
    <message>
        <source>&amp;Drucken</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Drucken...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>&amp;Editieren Header</source>
        <translation>&amp;Edit Header</translation>
    </message>
    <message>
        <source>&amp;Einfügen</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Einstellung</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Einstellungen</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Einstellungen Reportdatei</source>
        <translation>&amp;Report File Settings</translation>
    </message>
    <message>
        <source>&amp;Einzoomen</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>&amp;Ersatzkräfte</source>
        <translation>&amp;Equivalent Forces</translation>
    </message>
    <message>
        <source>&amp;Farbton</source>
        <translation>&amp;Hue shift</translation>
    </message>
    <message>
        <source>&amp;Fenster</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>&amp;File-Append</source>
        <translation>&amp;File Append</translation>
    </message>
    <message>
        <source>&amp;Formel-Editor</source>
        <translation>&amp;Formula Editor</translation>
    </message>
    <message>
        <source>&amp;Funktionsleiste</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>&amp;Gamma</source>
        <translation>&amp;Gamma</translation>
    </message>
    <message>
        <source>&amp;Geändert</source>
        <translation>&amp;Modified</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Hilfethemen</source>
        <translation>&amp;Help Topics</translation>
    </message>
    <message>
        <source>&amp;Hinzufügen &gt;&gt;</source>
        <translation>&amp;Add &gt;&gt;</translation>
    </message>
    <message>
        <source>&amp;Ignorieren</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <source>&amp;Integration - Differentation</source>
        <translation>&amp;Integration - Differentiation</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Keine Version anzeigen</source>
        <translation>&amp;Hide Version</translation>
    </message>
    <message>
        <source>&amp;Klassierung</source>
        <translation>&amp;Counting</translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation>&amp;Merge</translation>
    </message>
    <message>
        <source>&amp;Nebeneinander</source>
        <translation>&amp;Tile</translation>
    </message>
    <message>
        <source>&amp;Negativ</source>
        <translation>&amp;Negative</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Neu...</source>
        <translation>&amp;New...</translation>
    </message>
    <message>
        <source>&amp;Neu...	Strg-N</source>
        <translation>&amp;New...	Ctrl+N</translation>
    </message>
    <message>
        <source>&amp;Oeffnen...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Oeffnen...	Strg-O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;Optionen</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Projekt</source>
        <translation>&amp;Project</translation>
    </message>
    <message>
        <source>&amp;Radius</source>
        <translation>&amp;Radius</translation>
    </message>
    <message>
        <source>&amp;Rückgängig</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Sch&amp;liessen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Signal im Zeitbereich</source>
        <translation>&amp;Signal in the Time Domain</translation>
    </message>
    <message>
        <source>&amp;Silver Style</source>
        <translation>&amp;Silver Style</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Statusleiste</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>&amp;Stärke</source>
        <translation>&amp;Amount</translation>
    </message>
    <message>
        <source>&amp;Symbole anordnen</source>
        <translation>&amp;Arrange Icons</translation>
    </message>
    <message>
        <source>&amp;Tiefe</source>
        <translation>&amp;Depth</translation>
    </message>
    <message>
        <source>&amp;Vertikal</source>
        <translation>&amp;Vertical</translation>
    </message>
    <message>
        <source>&amp;Verzeichnis:</source>
        <translation>&amp;Folder:</translation>
    </message>
    <message>
        <source>&amp;Wiederholen</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>&amp;Windows XP</source>
        <translation>&amp;Windows XP</translation>
    </message>
    <message>
        <source>&amp;Ändern...</source>
        <translation>&amp;Change...</translation>
    </message>
    <message>
        <source>1-dim Darstellung</source>
        <translation>1-dim Plot</translation>
    </message>
    <message>
        <source>2-dim. MIN-MAX Klassierung</source>
        <translation>2-dim. MIN-MAX Counting</translation>
    </message>
    <message>
        <source>3-dim Darstellung</source>
        <translation>3-dim Plot</translation>
    </message>
    <message>
        <source>3D Visualisierung</source>
        <translation>3D Visualisation</translation>
    </message>
    <message>
        <source>90° &amp;links</source>
        <translation>90° &amp;Ccw</translation>
    </message>
    <message>
        <source>&lt;&lt; &amp;Entfernen</source>
        <translation>&lt;&lt; &amp;Remove</translation>
    </message>
    <message>
        <source>A&amp;nsicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>AMD64  No.Proc. %1 </source>
        <translation>AMD64  No.Proc. %1 </translation>
    </message>
    <message>
        <source>ARM  No.Proc. %1 </source>
        <translation>ARM  No.Proc. %1 </translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Abbruch der Verarbeitung ?</source>
        <translation>Cancel the processing?</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Adams (local)</source>
        <translation>Adams (local)</translation>
    </message>
    <message>
        <source>Adams (remote)</source>
        <translation>Adams (remote)</translation>
    </message>
    <message>
        <source>Adresse oder Pfad der Multimedia-Datei im Internet, auf dem Rechner oder im Netzwerk, die abgespielt werden soll.</source>
        <translation>Enter the URL or path to a multimedia file on the Internet, your computer, or your network that you want to play.</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Aktueller Pfad</source>
        <translation>Current path</translation>
    </message>
    <message>
        <source>Alle Dateien (*)</source>
        <translation>All Files (*)</translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation>All Files (*.*)</translation>
    </message>
    <message>
        <source>Alle Schliessen</source>
        <translation>Close All</translation>
    </message>
    <message>
        <source>Alles &amp;markieren</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>Amplituden Spectrum</source>
        <translation>Amplitude Spectrum</translation>
    </message>
    <message>
        <source>Amplituden Spectrum Density</source>
        <translation>Amplitude Spectral Density</translation>
    </message>
    <message>
        <source>Amplitudenstreuung (Weibull-Formparameter B)</source>
        <translation>Amplitude scatter (Weibull shape parameter B)</translation>
    </message>
    <message>
        <source>Amplitudentransformation</source>
        <translation>Amplitude transformation</translation>
    </message>
    <message>
        <source>An &amp;Fenster anpassen</source>
        <translation>Zoom to &amp;Window</translation>
    </message>
    <message>
        <source>Anfang  und Ende mit Spline auf 0 ziehen</source>
        <translation>Pull Start and End to 0 with a Spline</translation>
    </message>
    <message>
        <source>Animation starten</source>
        <translation>Start animation</translation>
    </message>
    <message>
        <source>Arbeitsspeicher:</source>
        <translation>Memory:</translation>
    </message>
    <message>
        <source>Aufruf: kolvar-cli damage CYCLES [--log LOGFILE]
        kolvar-cli tcon TEXTFILE [-first N] [-format EXT] [-half N] [-head FILE] [-freq HZ]
        kolvar-cli datkonv FILE [-format EXT] [-first N]
        kolvar-cli --help
</source>
        <translation>usage: kolvar-cli damage CYCLES [--log LOGFILE]
       kolvar-cli tcon TEXTFILE [-first N] [-format EXT] [-half N] [-head FILE] [-freq HZ]
       kolvar-cli datkonv FILE [-format EXT] [-first N]
       kolvar-cli --help
</translation>
    </message>
    <message>
        <source>Aus</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Ausgabe der Kalibrierfaktoren</source>
        <translation>Calibration Factor Report</translation>
    </message>
    <message>
        <source>Aussteuerung</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Automatsiche Iterations-Überwachung</source>
        <translation>Automatic Iteration Monitoring</translation>
    </message>
    <message>
        <source>B&amp;lack Style</source>
        <translation>B&amp;lack Style</translation>
    </message>
    <message>
        <source>Bandpass</source>
        <translation>Band pass</translation>
    </message>
    <message>
        <source>Bandsperre</source>
        <translation>Band stop</translation>
    </message>
    <message>
        <source>Barlett</source>
        <translation>Bartlett</translation>
    </message>
    <message>
        <source>Be&amp;rechnung Kollektivzusammenstellung</source>
        <translation>Load Spectrum &amp;Composition</translation>
    </message>
    <message>
        <source>Benutzer:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>Benutzername</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Berechne</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>Berechnung läuft...</source>
        <translation>Calculating...</translation>
    </message>
    <message>
        <source>Berücksichtigung Mittelspannungsempfindlichkeit</source>
        <translation>Mean Stress Sensitivity</translation>
    </message>
    <message>
        <source>Beschreibungen</source>
        <translation>Descriptions</translation>
    </message>
    <message>
        <source>Betriebsfestigkeit und Lastdatenanalyse</source>
        <translation>Durability and load data analysis</translation>
    </message>
    <message>
        <source>Bewertungskoeff.</source>
        <translation>Weighting coeff.</translation>
    </message>
    <message>
        <source>Blackman</source>
        <translation>Blackman</translation>
    </message>
    <message>
        <source>Blockausgabe</source>
        <translation>Block output</translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Campbell/Waterfall</source>
        <translation>Campbell/Waterfall</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Channel Compare</source>
        <translation>Channel Compare</translation>
    </message>
    <message>
        <source>Could not start print job.</source>
        <translation>Could not start print job.</translation>
    </message>
    <message>
        <source>Crest</source>
        <translation>Crest</translation>
    </message>
    <message>
        <source>Crest Steigung</source>
        <translation>Crest slope</translation>
    </message>
    <message>
        <source>Crestfaktor</source>
        <translation>Crest factor</translation>
    </message>
    <message>
        <source>D&amp;A</source>
        <translation>D&amp;A</translation>
    </message>
    <message>
        <source>D&amp;ruckereinstellungen...</source>
        <translation>P&amp;rint Setup...</translation>
    </message>
    <message>
        <source>DC Signal Dauer</source>
        <translation>DC signal duration</translation>
    </message>
    <message>
        <source>Darstellung des Programms</source>
        <translation>Application Look</translation>
    </message>
    <message>
        <source>Darstellung im Frequenzbereich</source>
        <translation>Frequency Domain Display</translation>
    </message>
    <message>
        <source>Datei-Liste</source>
        <translation>File List</translation>
    </message>
    <message>
        <source>Dateiauswahl</source>
        <translation>Choose files</translation>
    </message>
    <message>
        <source>Dateiein addieren</source>
        <translation>Add Files</translation>
    </message>
    <message>
        <source>Dateiformat</source>
        <translation>File format</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Daten&amp;konvertierung</source>
        <translation>Data &amp;Conversion</translation>
    </message>
    <message>
        <source>Daten&amp;punkte ausschneiden</source>
        <translation>Cut Data &amp;Points</translation>
    </message>
    <message>
        <source>Datenkonvertierung</source>
        <translation>Data Conversion</translation>
    </message>
    <message>
        <source>Datenpunkte einfügen</source>
        <translation>Insert Data Points</translation>
    </message>
    <message>
        <source>Datenreduktion im Zeitbereich</source>
        <translation>Data Reduction in the Time Domain</translation>
    </message>
    <message>
        <source>Datensatztyp</source>
        <translation>Data set type</translation>
    </message>
    <message>
        <source>Datenverarbeitung</source>
        <translation>Data Processing</translation>
    </message>
    <message>
        <source>Dauer Ref.</source>
        <translation>Dur. Ref.</translation>
    </message>
    <message>
        <source>Dauer akt.</source>
        <translation>Dur. Cur.</translation>
    </message>
    <message>
        <source>Dauerfestigkeit errechnet</source>
        <translation>Endurance limit computed</translation>
    </message>
    <message>
        <source>Definition Messpunkte</source>
        <translation>Definition of the sample ranges</translation>
    </message>
    <message>
        <source>Definition der Wöhlerlinie</source>
        <translation>S-N Curve Definition</translation>
    </message>
    <message>
        <source>Diagnose</source>
        <translation>Diagnosis</translation>
    </message>
    <message>
        <source>Document :</source>
        <translation>Document :</translation>
    </message>
    <message>
        <source>DownButton</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Drehzahl bei max. Amplitude</source>
        <translation>Speed at Max. Amplitude</translation>
    </message>
    <message>
        <source>Dreieck</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Druck - &amp;Vorschau</source>
        <translation>Print Pre&amp;view</translation>
    </message>
    <message>
        <source>Drucker F&amp;ont...</source>
        <translation>Printer F&amp;ont...</translation>
    </message>
    <message>
        <source>Dummy</source>
        <translation>Dummy</translation>
    </message>
    <message>
        <source>Dump RPCIII</source>
        <translation>Dump RPCIII</translation>
    </message>
    <message>
        <source>Durchlauf</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>Durchläufe</source>
        <translation>Passes</translation>
    </message>
    <message>
        <source>Durchsuchen...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>E&amp;instellungen...</source>
        <translation>S&amp;ettings...</translation>
    </message>
    <message>
        <source>E&amp;xtras</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>Edit Matrix</source>
        <translation>Edit Matrix</translation>
    </message>
    <message>
        <source>Editieren von Filterdateien (*.frf)</source>
        <translation>Edit Filter Files (*.frf)</translation>
    </message>
    <message>
        <source>Editieren von Frequenzdateien</source>
        <translation>Edit Frequency Files</translation>
    </message>
    <message>
        <source>Einheit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Entwicklung</source>
        <translation>Development</translation>
    </message>
    <message>
        <source>Ergebnisdarstellung</source>
        <translation>Result display</translation>
    </message>
    <message>
        <source>Ergebnisdateien löschen</source>
        <translation>Delete Result Files</translation>
    </message>
    <message>
        <source>Ersetze folgende Zeichen des Dateinamens</source>
        <translation>Replace these characters of the file name</translation>
    </message>
    <message>
        <source>Explorer-Leiste</source>
        <translation>Explorer Bar</translation>
    </message>
    <message>
        <source>Extremwert</source>
        <translation>Extreme value</translation>
    </message>
    <message>
        <source>Extremwerte</source>
        <translation>Extreme values</translation>
    </message>
    <message>
        <source>F&amp;ilter</source>
        <translation>F&amp;ilter</translation>
    </message>
    <message>
        <source>FIR Filter</source>
        <translation>FIR Filter</translation>
    </message>
    <message>
        <source>FRF</source>
        <translation>FRF</translation>
    </message>
    <message>
        <source>Farb&amp;ton</source>
        <translation>H&amp;ue</translation>
    </message>
    <message>
        <source>Fehler! </source>
        <translation>Error! </translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Filter aufheben</source>
        <translation>Undefine Filter</translation>
    </message>
    <message>
        <source>Filter festlegen</source>
        <translation>Define Filter</translation>
    </message>
    <message>
        <source>FlexTest Überwachung</source>
        <translation>FlexTest Monitoring</translation>
    </message>
    <message>
        <source>Flextest Dauerlauf</source>
        <translation>Flextest Endurance Run</translation>
    </message>
    <message>
        <source>Flextest Dauerlaufüberwachung</source>
        <translation>Flextest Endurance Monitoring</translation>
    </message>
    <message>
        <source>Flextest Schädigungsrechnung - Einstellungen</source>
        <translation>Flextest Damage Calculation - Settings</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Floating</translation>
    </message>
    <message>
        <source>Folgt in einer der nächsten Versionen, SORRY</source>
        <translation>Will be implemented next Release, SORRY</translation>
    </message>
    <message>
        <source>Form-to Klassierung</source>
        <translation>From-To Counting</translation>
    </message>
    <message>
        <source>Formel Dateien (*.FML)</source>
        <translation>Formula Files (*.FML)</translation>
    </message>
    <message>
        <source>Formel Editor</source>
        <translation>Formula Editor</translation>
    </message>
    <message>
        <source>Frei:</source>
        <translation>Free:</translation>
    </message>
    <message>
        <source>Frequenz</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Frequenzmittelwert (charakteristische Freq.)</source>
        <translation>Mean frequency (characteristic freq.)</translation>
    </message>
    <message>
        <source>Frequenzstreuung (Weibull_Formparameter B)</source>
        <translation>Frequency scatter (Weibull shape parameter B)</translation>
    </message>
    <message>
        <source>From-To Klassierung</source>
        <translation>From-To Counting</translation>
    </message>
    <message>
        <source>Funktionsgenerator</source>
        <translation>Function Generator</translation>
    </message>
    <message>
        <source>GPS Konvertieren</source>
        <translation>GPS Conversion</translation>
    </message>
    <message>
        <source>GPS-Konvertieren</source>
        <translation>GPS Conversion</translation>
    </message>
    <message>
        <source>Gewichtungsmatrix</source>
        <translation>Weighting matrix</translation>
    </message>
    <message>
        <source>Grafik</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>Grafikdatei (*.JPG *.GIF)</source>
        <translation>Graphic File (*.JPG *.GIF)</translation>
    </message>
    <message>
        <source>Hamming</source>
        <translation>Hamming</translation>
    </message>
    <message>
        <source>Hanning</source>
        <translation>Hanning</translation>
    </message>
    <message>
        <source>Header-Generierung</source>
        <translation>Header Generation</translation>
    </message>
    <message>
        <source>Header-Information (SIM.ID) übernehmen</source>
        <translation>Take Over Header Information (SIM.ID)</translation>
    </message>
    <message>
        <source>Help Datei nicht gefunden
Bitte überprüfen Sie die Registrierung und die Installation!</source>
        <translation>Help file not found
Please check the registration and the installation!</translation>
    </message>
    <message>
        <source>Hochpass</source>
        <translation>High pass</translation>
    </message>
    <message>
        <source>Indicator</source>
        <translation>Indicator</translation>
    </message>
    <message>
        <source>Inf&amp;o...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>Information!
Zur Änderung der Sprache wird %1 geschlossen!</source>
        <translation>Information!
%1 will close to change the language!</translation>
    </message>
    <message>
        <source>Inkrementelle Schädigungsbrechnung</source>
        <translation>Incremental Damage Calculation</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Integration - Differentation</source>
        <translation>Integration - Differentiation</translation>
    </message>
    <message>
        <source>Intel %1  No.Proc. %2 </source>
        <translation>Intel %1  No.Proc. %2 </translation>
    </message>
    <message>
        <source>KOLVAR-Lab Hilfe</source>
        <translation>KOLVAR-Lab Help</translation>
    </message>
    <message>
        <source>KOLVAR-Lab Vers.</source>
        <translation>KOLVAR-Lab version</translation>
    </message>
    <message>
        <source>Kanal</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>Kanal-Ausschneiden</source>
        <translation>Extract Channels</translation>
    </message>
    <message>
        <source>Kein Projekt zugeordnet.</source>
        <translation>No project attached.</translation>
    </message>
    <message>
        <source>Keine Prüfstandsüberwachung aktiv.</source>
        <translation>No test-rig monitoring active.</translation>
    </message>
    <message>
        <source>Keiner</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Kl&amp;assier Parameter</source>
        <translation>Counting P&amp;arameters</translation>
    </message>
    <message>
        <source>Klassierung</source>
        <translation>Counting</translation>
    </message>
    <message>
        <source>Kollektiv Bearbeitung</source>
        <translation>Load Spectrum Editing</translation>
    </message>
    <message>
        <source>Komma als Dezimaltrennzeichen</source>
        <translation>Decimal comma</translation>
    </message>
    <message>
        <source>Konveriertung zu Excel</source>
        <translation>Conversion to Excel</translation>
    </message>
    <message>
        <source>Konvertierung  Exceldatei</source>
        <translation>Convert Excel File</translation>
    </message>
    <message>
        <source>Konvertierung von MKS-Ausgabe Dateien</source>
        <translation>Convert MKS Output Files</translation>
    </message>
    <message>
        <source>Konvertierung von Textdateien</source>
        <translation>Convert Text Files</translation>
    </message>
    <message>
        <source>Kopieren...</source>
        <translation>Copy...</translation>
    </message>
    <message>
        <source>Kriterium</source>
        <translation>Criterion</translation>
    </message>
    <message>
        <source>LCC  (Load Cycle Creation)</source>
        <translation>LCC  (Load Cycle Creation)</translation>
    </message>
    <message>
        <source>Lastspiel Reduktion</source>
        <translation>Load Cycle Reduction</translation>
    </message>
    <message>
        <source>Letzte Dateien</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>Load Cycle Creation</source>
        <translation>Load Cycle Creation</translation>
    </message>
    <message>
        <source>Lurandatensatzbeschreibung</source>
        <translation>LURAN Record Description</translation>
    </message>
    <message>
        <source>Makro ausführen</source>
        <translation>Run Macro</translation>
    </message>
    <message>
        <source>Makroeditor</source>
        <translation>Macro Editor</translation>
    </message>
    <message>
        <source>Makros</source>
        <translation>Macros</translation>
    </message>
    <message>
        <source>Matrix-Plot</source>
        <translation>Matrix Plot</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Mediendateien (*.avi *.mp4 *.mpg *.mpeg *.wmv *.mov *.mkv *.wav *.mp3)</source>
        <translation>Media Files (*.avi *.mp4 *.mpg *.mpeg *.wmv *.mov *.mkv *.wav *.mp3)</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>Methode KOLVAR-Lab</source>
        <translation>KOLVAR-Lab method</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Mittellastdurchgang</source>
        <translation>Mean-level crossing</translation>
    </message>
    <message>
        <source>Mittelspannungsempf. DRUCK</source>
        <translation>Mean stress sens. COMPRESSION</translation>
    </message>
    <message>
        <source>Mittelspannungsempf. ZUG</source>
        <translation>Mean stress sens. TENSION</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>MotionSolve (local)</source>
        <translation>MotionSolve (local)</translation>
    </message>
    <message>
        <source>Multiaxiale Rainflow-Klassierung</source>
        <translation>Multiaxial Rainflow Counting</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation Controls</translation>
    </message>
    <message>
        <source>Neues Projekt erstellen</source>
        <translation>Create a New Project</translation>
    </message>
    <message>
        <source>Nulldurchgang</source>
        <translation>Zero crossing</translation>
    </message>
    <message>
        <source>Nur &amp;Luminanz</source>
        <translation>&amp;Luminance only</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Oeffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Office &amp;XP</source>
        <translation>Office &amp;XP</translation>
    </message>
    <message>
        <source>Office 200&amp;3</source>
        <translation>Office 200&amp;3</translation>
    </message>
    <message>
        <source>Office 200&amp;7</source>
        <translation>Office 200&amp;7</translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Order Cut</source>
        <translation>Order Cut (Time History)</translation>
    </message>
    <message>
        <source>Ordercut</source>
        <translation>Order Spectra (PSD)</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Overall</source>
        <translation>Overall</translation>
    </message>
    <message>
        <source>Pane-Fenster</source>
        <translation>Panes</translation>
    </message>
    <message>
        <source>Parameter beibehalten</source>
        <translation>Keep parameters</translation>
    </message>
    <message>
        <source>Paramter bei RPC beibehalten</source>
        <translation>Keep RPC Parameters</translation>
    </message>
    <message>
        <source>Peak Hold</source>
        <translation>Peak Hold</translation>
    </message>
    <message>
        <source>Plattform:</source>
        <translation>Platform:</translation>
    </message>
    <message>
        <source>Polynom-Approximation</source>
        <translation>Polynomial approximation</translation>
    </message>
    <message>
        <source>Power Spectrum</source>
        <translation>Power Spectrum</translation>
    </message>
    <message>
        <source>Power Spectrum Density</source>
        <translation>Power Spectral Density</translation>
    </message>
    <message>
        <source>Printer :</source>
        <translation>Printer :</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Projektdateiname:</source>
        <translation>Project file name:</translation>
    </message>
    <message>
        <source>Prüfstandsüberwachung</source>
        <translation>Test-Rig Monitoring</translation>
    </message>
    <message>
        <source>Punke mit Spline verbinden</source>
        <translation>Join Points with a Spline</translation>
    </message>
    <message>
        <source>RMS</source>
        <translation>RMS</translation>
    </message>
    <message>
        <source>RMS Steigung</source>
        <translation>RMS slope</translation>
    </message>
    <message>
        <source>RPC-Parameter beibehalten</source>
        <translation>Keep RPC parameters</translation>
    </message>
    <message>
        <source>Rainflow Sensitive Edit</source>
        <translation>Rainflow Sensitive Edit</translation>
    </message>
    <message>
        <source>Rampe einfügen</source>
        <translation>Insert Ramp</translation>
    </message>
    <message>
        <source>Rechnername:</source>
        <translation>Computer name:</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Reduktion der Klassenanzahl</source>
        <translation>Reduce the Number of Classes</translation>
    </message>
    <message>
        <source>Remove_Mean</source>
        <translation>Remove Mean</translation>
    </message>
    <message>
        <source>Rep. VIVI-Daten</source>
        <translation>Repair VIVI Data</translation>
    </message>
    <message>
        <source>Resample</source>
        <translation>Resample</translation>
    </message>
    <message>
        <source>Resampling</source>
        <translation>Resampling</translation>
    </message>
    <message>
        <source>SIGMD</source>
        <translation>SIGMD</translation>
    </message>
    <message>
        <source>Schad. Dateien (*.FAT)</source>
        <translation>Damage Files (*.FAT)</translation>
    </message>
    <message>
        <source>Schädigung</source>
        <translation>Damage</translation>
    </message>
    <message>
        <source>Schädigungsanpassung</source>
        <translation>Damage Fit</translation>
    </message>
    <message>
        <source>Schädigungsäquivalente Amp.</source>
        <translation>Damage-equivalent amp.</translation>
    </message>
    <message>
        <source>Seitenansicht</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>Settings rücksetzen</source>
        <translation>Reset Settings</translation>
    </message>
    <message>
        <source>Shell</source>
        <translation>Shell</translation>
    </message>
    <message>
        <source>Signal im Zeitbereich verschieben</source>
        <translation>Shift Signal in Time</translation>
    </message>
    <message>
        <source>Signalaussteuerung</source>
        <translation>Signal Level</translation>
    </message>
    <message>
        <source>Simpack V8 (local)</source>
        <translation>Simpack V8 (local)</translation>
    </message>
    <message>
        <source>Simpack V8 (remote)</source>
        <translation>Simpack V8 (remote)</translation>
    </message>
    <message>
        <source>Simpack V9 (local)</source>
        <translation>Simpack V9 (local)</translation>
    </message>
    <message>
        <source>Simpack V9 (remote)</source>
        <translation>Simpack V9 (remote)</translation>
    </message>
    <message>
        <source>Sinus</source>
        <translation>Sine</translation>
    </message>
    <message>
        <source>Spannweite</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Speichern &amp;unter...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>Sprachauswahl</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Start &amp;Datenverarbeitung</source>
        <translation>Start &amp;Data Processing</translation>
    </message>
    <message>
        <source>Start D&amp;atenverarbeitung</source>
        <translation>Start D&amp;ata Processing</translation>
    </message>
    <message>
        <source>Startseite</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Statisikberechnung</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Statistik Dateien (*.STC)</source>
        <translation>Statistics Files (*.STC)</translation>
    </message>
    <message>
        <source>Status...</source>
        <translation>Status...</translation>
    </message>
    <message>
        <source>Steigung</source>
        <translation>Slope</translation>
    </message>
    <message>
        <source>Strecken Abmischung</source>
        <translation>Track Mixing</translation>
    </message>
    <message>
        <source>Störungsbehebung</source>
        <translation>Fault Repair</translation>
    </message>
    <message>
        <source>Sägezahn fallend</source>
        <translation>Saw-tooth falling</translation>
    </message>
    <message>
        <source>Sägezahn steigend</source>
        <translation>Saw-tooth rising</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Text Dateien (*.TXT)</source>
        <translation>Text Files (*.TXT)</translation>
    </message>
    <message>
        <source>Tiefpass</source>
        <translation>Low pass</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Transformations-Matrix</source>
        <translation>Transformation matrix</translation>
    </message>
    <message>
        <source>Transformationsparameter</source>
        <translation>Transformation parameters</translation>
    </message>
    <message>
        <source>Trenddatei</source>
        <translation>Trendfile</translation>
    </message>
    <message>
        <source>Trenddatei festlegen</source>
        <translation>Define Trendfile</translation>
    </message>
    <message>
        <source>Trenddatei lesen</source>
        <translation>Read Trendfile</translation>
    </message>
    <message>
        <source>Tönung</source>
        <translation>Tint</translation>
    </message>
    <message>
        <source>UNKNOWN</source>
        <translation>UNKNOWN</translation>
    </message>
    <message>
        <source>URL öffnen</source>
        <translation>Open URL</translation>
    </message>
    <message>
        <source>Unscharf maskieren</source>
        <translation>Unsharp Mask</translation>
    </message>
    <message>
        <source>UpButton</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Update Iterations-Überwachung</source>
        <translation>Update Iteration Monitoring</translation>
    </message>
    <message>
        <source>VDI2057 x</source>
        <translation>VDI2057 x</translation>
    </message>
    <message>
        <source>VDI2057 y</source>
        <translation>VDI2057 y</translation>
    </message>
    <message>
        <source>VDI2057 z</source>
        <translation>VDI2057 z</translation>
    </message>
    <message>
        <source>Verschieben...</source>
        <translation>Move...</translation>
    </message>
    <message>
        <source>Verwende best. Header</source>
        <translation>Use existing header</translation>
    </message>
    <message>
        <source>Virtuelle Iteration</source>
        <translation>Virtual Iteration</translation>
    </message>
    <message>
        <source>Visual Studio.NET 200&amp;5</source>
        <translation>Visual Studio.NET 200&amp;5</translation>
    </message>
    <message>
        <source>Vorgabewerte</source>
        <translation>Target values</translation>
    </message>
    <message>
        <source>Vorwärts</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>WEND1</source>
        <translation>WEND1</translation>
    </message>
    <message>
        <source>Wdh.</source>
        <translation>Rep.</translation>
    </message>
    <message>
        <source>Weichzeichnen</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Werte</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>Windows &amp;2000</source>
        <translation>Windows &amp;2000</translation>
    </message>
    <message>
        <source>Windows Multi Media </source>
        <translation>Windows Multimedia </translation>
    </message>
    <message>
        <source>Zeichnen</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Zeile/Spalte einfügen</source>
        <translation>Insert Row/Column</translation>
    </message>
    <message>
        <source>Zeile/Spalte löschen</source>
        <translation>Delete Row/Column</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Zur Medienbibliothek</source>
        <translation>Go to Media Library</translation>
    </message>
    <message>
        <source>Zurück</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Zuweisung:</source>
        <translation>Assignment:</translation>
    </message>
    <message>
        <source>abs</source>
        <translation>abs</translation>
    </message>
    <message>
        <source>acos</source>
        <translation>acos</translation>
    </message>
    <message>
        <source>alle Dateien (*.*)</source>
        <translation>All Files (*.*)</translation>
    </message>
    <message>
        <source>andere Kennzahl:</source>
        <translation>other code:</translation>
    </message>
    <message>
        <source>asin</source>
        <translation>asin</translation>
    </message>
    <message>
        <source>atan</source>
        <translation>atan</translation>
    </message>
    <message>
        <source>bis Punkt</source>
        <translation>to point</translation>
    </message>
    <message>
        <source>cos</source>
        <translation>cos</translation>
    </message>
    <message>
        <source>deg</source>
        <translation>deg</translation>
    </message>
    <message>
        <source>double add</source>
        <translation>double add</translation>
    </message>
    <message>
        <source>double mult</source>
        <translation>double mult</translation>
    </message>
    <message>
        <source>double mult add</source>
        <translation>double mult add</translation>
    </message>
    <message>
        <source>durch </source>
        <translation>with </translation>
    </message>
    <message>
        <source>exp</source>
        <translation>exp</translation>
    </message>
    <message>
        <source>float add</source>
        <translation>float add</translation>
    </message>
    <message>
        <source>float mult</source>
        <translation>float mult</translation>
    </message>
    <message>
        <source>kein</source>
        <translation>none</translation>
    </message>
    <message>
        <source>keiner</source>
        <translation>none</translation>
    </message>
    <message>
        <source>kolvar-cli: die Berechnungen von KOLVAR-Lab ohne Bildschirm.

Aufruf: kolvar-cli damage CYCLES [--log LOGFILE]
        kolvar-cli tcon TEXTFILE [-first N] [-format EXT] [-half N] [-head FILE] [-freq HZ]
        kolvar-cli datkonv FILE [-format EXT] [-first N]
        kolvar-cli --help

damage CYCLES
    Bewertet geschlossene Schwingspiele mit einer Klasseneinteilung und einer Wöhlerlinie.
    Für jedes Schwingspiel gibt es die beiden Umkehrpunkte, ihre Klassenindizes und die
    Teilschädigung aus, dann die Zahl der Schwingspiele und die Schadenssumme nach der
    gewählten Miner-Regel.

    CYCLES ist eine Textdatei (UTF-8) mit einem Eintrag je Zeile; leere Zeilen und Zeilen,
    die mit '#' beginnen, werden übergangen. Ein Schwingspiel ist eine Zeile mit zwei
    Zahlen, seinen Umkehrpunkten:
        -120 250
    Die anderen Zeilen setzen die Klasseneinteilung und die Wöhlerlinie, ein Name und ein
    Wert:
        classes N        Anzahl der Klassen
        upper U          obere Grenze der Klassen
        lower L          untere Grenze der Klassen
        elim S_D         Dauerfestigkeit (Amplitude)
        lc N_D           Schwingspielzahl bei der Dauerfestigkeit
        k K              Neigung der Wöhlerlinie über der Dauerfestigkeit
        ks KS            Neigung unter der Dauerfestigkeit
        meanstress 0|1|2 Mittelspannungskorrektur der Dauerfestigkeit: 0 keine,
                         1 bei konstanter Mittelspannung, 2 bei konstantem
                         Spannungsverhältnis R
        tanaten T        Mittelspannungsempfindlichkeit im Zug
        tanacomp T       Mittelspannungsempfindlichkeit im Druck
        elimproc P       kleinste korrigierte Dauerfestigkeit, in Prozent von elim
        modk 0|1         1: die Wöhlerlinie dreht mit einer korrigierten Dauerfestigkeit
        miner elementar|original|modifiziert
                         Miner-Regel der Schadenssumme (vorgegeben: elementar)
    Eine Zeile, die keines von beiden ist, ist ein Fehler mit ihrer Zeilennummer, ebenso
    eine Datei ohne Schwingspiele. Ein Wert außerhalb seines Bereichs nennt die Einstellung:
    elim, lc, k und ks sind positiv, elimproc liegt zwischen 0 und 100, jeder Wert ist
    endlich.

tcon TEXTFILE
    Wandelt eine Textdatei aus Zahlenspalten (getrennt durch Leerzeichen, Tabulatoren,
    Kommas oder Strichpunkte, nach beliebig vielen Kopfzeilen) in einen Zeitverlauf neben
    ihr:
        -first N      1 (vorgegeben): jede Spalte ist ein Kanal; 0: die erste Spalte ist
                      die Zeit und entfällt
        -format EXT   .RSP (vorgegeben) oder .DRV: RPC III; .RMS: LURAN
        -freq HZ      Abtastrate von 1e-06 bis 1e+09 (vorgegeben 1.0)
        -head FILE    Kanalnamen, Einheiten, Bereiche und Rate aus diesem Zeitverlauf
        -half N       1: die RPC-III-Datei gibt einen halben Frame an

datkonv FILE
    Wandelt eine RPC-III-Datei (.RSP, .DRV) oder LURAN-Datei (.RMS) in ein anderes Format
    neben ihr, nach ihr benannt (run.rsp ergibt run_rsp.RMS):
        -format EXT   .RSP: RPC III; .RMS: LURAN; .TXT (vorgegeben): Textexport
        -first N      1: der Textexport beginnt jede Zeile mit der Zeit
    Optionsnamen und Formate sind ganze Wörter, in beliebiger Schreibweise (Optionsnamen
    mit oder ohne Strich); N ist 0 oder 1. Ein Wert, dessen ganzes Wort keine Zahl in
    seinem Bereich ist, ist eine falsche Befehlszeile.

Optionen
    --log LOGFILE    das Auswerteprotokoll auch in LOGFILE schreiben (neu angelegt)
    --help           diesen Text ausgeben

Rückgabewert: 0 erledigt, 1 die Eingabe oder das Protokoll war nicht zu lesen oder zu
schreiben, oder eine Konvertierung schlug fehl oder wurde abgelehnt (der Grund auf
stderr), 2 eine falsche Befehlszeile (eine unbekannte Option oder ein unbekanntes
Ausgabeformat, auf stderr genannt). Keine Konvertierung überschreibt ihre Eingabe.
Meldungen stehen je in einer Zeile, in der Sprache des Programms: die LanguageId, die
das Desktop-Programm gespeichert hat, sonst die Locale (Deutsch für de_* und C).
</source>
        <translation>kolvar-cli: KOLVAR-Lab's computations without a display.

usage: kolvar-cli damage CYCLES [--log LOGFILE]
       kolvar-cli tcon TEXTFILE [-first N] [-format EXT] [-half N] [-head FILE] [-freq HZ]
       kolvar-cli datkonv FILE [-format EXT] [-first N]
       kolvar-cli --help

damage CYCLES
    Evaluates closed load cycles with a class scheme and an S-N curve. For each cycle it
    prints the two turning points, their class indices and the cycle's partial damage,
    then the number of cycles and the damage sum by the chosen Miner rule.

    CYCLES is a text file (UTF-8), one entry a line; empty lines and lines starting with
    '#' are skipped. A cycle is a line of two numbers, its turning points:
        -120 250
    The other lines set the class scheme and the S-N curve, a name and a value:
        classes N        number of classes
        upper U          upper limit of the classes
        lower L          lower limit of the classes
        elim S_D         endurance limit (amplitude)
        lc N_D           cycles at the endurance limit
        k K              slope of the S-N curve above the endurance limit
        ks KS            slope below the endurance limit
        meanstress 0|1|2 mean-stress correction of the endurance limit: 0 none,
                         1 at constant mean stress, 2 at constant stress ratio R
        tanaten T        mean-stress sensitivity under tension
        tanacomp T       mean-stress sensitivity under compression
        elimproc P       lowest corrected endurance limit, percent of elim
        modk 0|1         1: the S-N line turns with a corrected endurance limit
        miner elementar|original|modifiziert
                         Miner rule of the damage sum (default elementar)
    A line that is neither is an error with its line number, and so is a file without
    cycles. A value outside its setting's range names the setting: elim, lc, k and ks
    are positive, elimproc lies from 0 to 100, every value is finite.

tcon TEXTFILE
    Converts a text file of number columns (separated by blanks, tabs, commas or
    semicolons, after any number of header lines) into a time history beside it:
        -first N      1 (default): every column is a channel; 0: the first column is
                      time and is dropped
        -format EXT   .RSP (default) or .DRV: RPC III; .RMS: LURAN
        -freq HZ      sample rate from 1e-06 to 1e+09 (default 1.0)
        -head FILE    take channel names, units, ranges and rate from this time history
        -half N       1: the RPC III file declares one half frame

datkonv FILE
    Converts an RPC III (.RSP, .DRV) or LURAN (.RMS) file into another format beside it,
    named after it (run.rsp gives run_rsp.RMS):
        -format EXT   .RSP: RPC III; .RMS: LURAN; .TXT (default): text export
        -first N      1: the text export starts each row with the time
    Option names and formats are whole words, matched in any case (option names with or
    without the dash); N is 0 or 1. A value whose whole word is no number in its range
    is a wrong command line.

options
    --log LOGFILE    also write the analysis log to LOGFILE (created anew)
    --help           print this text

Exit status: 0 done, 1 the input or the log could not be read or written, or a
conversion failed or was refused (the reason on stderr), 2 a wrong command line
(an unknown option or output format, named on stderr). No conversion writes over
its input. Messages are one line each, in the program's language: the LanguageId
the desktop program stored, else the locale (German for de_* and C).
</translation>
    </message>
    <message>
        <source>ksh</source>
        <translation>ksh</translation>
    </message>
    <message>
        <source>lin</source>
        <translation>lin</translation>
    </message>
    <message>
        <source>log</source>
        <translation>log</translation>
    </message>
    <message>
        <source>long add</source>
        <translation>long add</translation>
    </message>
    <message>
        <source>long mult</source>
        <translation>long mult</translation>
    </message>
    <message>
        <source>nicht definiert</source>
        <translation>not defined</translation>
    </message>
    <message>
        <source>short add</source>
        <translation>short add</translation>
    </message>
    <message>
        <source>short mult</source>
        <translation>short mult</translation>
    </message>
    <message>
        <source>sign</source>
        <translation>sign</translation>
    </message>
    <message>
        <source>sin</source>
        <translation>sin</translation>
    </message>
    <message>
        <source>tan</source>
        <translation>tan</translation>
    </message>
    <message>
        <source>tcsh</source>
        <translation>tcsh</translation>
    </message>
    <message>
        <source>Ändere Kanalreihenfogle im Luran-Header</source>
        <translation>Change Channel Order in the LURAN Header</translation>
    </message>
    <message>
        <source>Änderungen in %1 speichern?</source>
        <translation>Save changes to %1?</translation>
    </message>
    <message>
        <source>Öffnen:</source>
        <translation>Open:</translation>
    </message>
    <message>
        <source>Ü&amp;berlappend</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>Time-Add</source>
        <translation>Time-Add</translation>
    </message>
    <message>
        <source>Ausführen</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Makros bearbeiten</source>
        <translation>Edit macros</translation>
    </message>
    <message>
        <source>Parameter ändern</source>
        <translation>Change parameters</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Macro aus anderer Datei hinzufügen</source>
        <translation>Add macro from another file</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Umbenennen/Ändern</source>
        <translation>Rename/Change</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Makro-Editor</source>
        <translation>Macro editor</translation>
    </message>
    <message>
        <source>Makro</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source>Wahrscheinlichkeitsnetz</source>
        <translation>Probability paper</translation>
    </message>
    <message>
        <source>Zum Test von Methoden</source>
        <translation>Method test</translation>
    </message>
    <message>
        <source>Test Dialog</source>
        <translation>Test Dialog</translation>
    </message>
    <message>
        <source>Test Dialog 2</source>
        <translation>Test Dialog 2</translation>
    </message>
    <message>
        <source>Test Grid Control</source>
        <translation>Test Grid Control</translation>
    </message>
    <message>
        <source>File Manager</source>
        <translation>File Manager</translation>
    </message>
    <message>
        <source>Spike</source>
        <translation>Spike</translation>
    </message>
    <message>
        <source>&amp;Bild</source>
        <translation>&amp;Image</translation>
    </message>
    <message>
        <source>&amp;Zoom</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message>
        <source>JPG Optionen</source>
        <translation>JPG Options</translation>
    </message>
    <message>
        <source>Auswahl Quelle...</source>
        <translation>Select Source...</translation>
    </message>
    <message>
        <source>Erfasse...</source>
        <translation>Acquire...</translation>
    </message>
    <message>
        <source>Drucker Einstellungen</source>
        <translation>Print Setup</translation>
    </message>
    <message>
        <source>Verwende Bildauflöung</source>
        <translation>Use Picture Resolution</translation>
    </message>
    <message>
        <source>&amp;Neutral</source>
        <translation>&amp;Neutral</translation>
    </message>
    <message>
        <source>&amp;Eigenschaften...</source>
        <translation>&amp;Properties...</translation>
    </message>
    <message>
        <source>&amp;Rahmen</source>
        <translation>&amp;Frame</translation>
    </message>
    <message>
        <source>Rahmen Farbe...</source>
        <translation>Frame Colour...</translation>
    </message>
    <message>
        <source>Hintergrund Farbe</source>
        <translation>Background Colour</translation>
    </message>
    <message>
        <source>Andere...</source>
        <translation>Other...</translation>
    </message>
    <message>
        <source>&amp;Vergrößern</source>
        <translation>Zoom &amp;In Tool</translation>
    </message>
    <message>
        <source>&amp;Verkleineren</source>
        <translation>Zoom &amp;Out Tool</translation>
    </message>
    <message>
        <source>&amp;Hand	Space</source>
        <translation>&amp;Hand	Space</translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>&amp;Kontrast</source>
        <translation>&amp;Contrast</translation>
    </message>
    <message>
        <source>&amp;Helligkeit</source>
        <translation>&amp;Brightness</translation>
    </message>
    <message>
        <source>&amp;Sättigung</source>
        <translation>&amp;Saturation</translation>
    </message>
    <message>
        <source>&amp;Filter</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>Bildeigenschaften</source>
        <translation>Picture Properties</translation>
    </message>
    <message>
        <source>&amp;Beschreibung:</source>
        <translation>&amp;Description:</translation>
    </message>
    <message>
        <source>&amp;Autor:</source>
        <translation>&amp;Artist:</translation>
    </message>
    <message>
        <source>&amp;Copyright:</source>
        <translation>&amp;Copyright:</translation>
    </message>
    <message>
        <source>&amp;Vergrößerung:</source>
        <translation>&amp;Magnification:</translation>
    </message>
    <message>
        <source>JPEG &amp;Quality</source>
        <translation>JPEG &amp;Quality</translation>
    </message>
    <message>
        <source>Die Datei ist leer.</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>Kein bekanntes Bildformat.</source>
        <translation>No known picture format.</translation>
    </message>
    <message>
        <source>Die JPEG-Datei ist unvollständig.</source>
        <translation>The JPEG file is incomplete.</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß.</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>Das Bild ist zu groß (%1 × %2 Pixel).</source>
        <translation>The picture is too large (%1 × %2 pixels).</translation>
    </message>
    <message>
        <source>Das Bild hat keine Pixel (%1 × %2).</source>
        <translation>The picture has no pixels (%1 × %2).</translation>
    </message>
    <message>
        <source>Das Bild hat keine Pixel.</source>
        <translation>The picture has no pixels.</translation>
    </message>
    <message>
        <source>Das Bild kann nicht gelesen werden: %1</source>
        <translation>The picture cannot be read: %1</translation>
    </message>
    <message>
        <source>Die Datei kann nicht geöffnet werden: %1</source>
        <translation>The file cannot be opened: %1</translation>
    </message>
    <message>
        <source>Die Datei kann nicht gelesen werden.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei kann nicht geschrieben werden.</source>
        <translation>The file cannot be written.</translation>
    </message>
    <message>
        <source>Kein Bildformat für diesen Dateinamen.</source>
        <translation>No picture format for this file name.</translation>
    </message>
    <message>
        <source>Zu wenig Speicher für das Bild.</source>
        <translation>Not enough memory for the picture.</translation>
    </message>
    <message>
        <source>Kein Scanner gefunden.</source>
        <translation>No scanner found.</translation>
    </message>
    <message>
        <source>Scanner:</source>
        <translation>Scanner:</translation>
    </message>
    <message>
        <source>Auswahl Quelle</source>
        <translation>Select Source</translation>
    </message>
    <message>
        <source>Fehler beim Scannen: %1</source>
        <translation>Scanning failed: %1</translation>
    </message>
    <message>
        <source>Der Scanner %1 kann nicht geöffnet werden: %2</source>
        <translation>The scanner %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>Der Scanner liefert ein Bild, das das Programm nicht lesen kann.</source>
        <translation>The scanner delivers a picture the program cannot read.</translation>
    </message>
    <message>
        <source>Kein Bild.</source>
        <translation>No picture.</translation>
    </message>
    <message>
        <source>Kein Bild geladen</source>
        <translation>No picture loaded</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Werte</source>
        <translation>&amp;Values</translation>
    </message>
    <message>
        <source>Markierung</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>&amp;Cut</source>
        <translation>&amp;Cut</translation>
    </message>
    <message>
        <source>Kanalauswahl</source>
        <translation>Channel selection</translation>
    </message>
    <message>
        <source>Scr&amp;ollen rechts</source>
        <translation>Scr&amp;oll right</translation>
    </message>
    <message>
        <source>&amp;Blaettern auf</source>
        <translation>&amp;Page up</translation>
    </message>
    <message>
        <source>B&amp;laettern ab</source>
        <translation>P&amp;age down</translation>
    </message>
    <message>
        <source>&amp;Scrollen auf</source>
        <translation>&amp;Scroll up</translation>
    </message>
    <message>
        <source>S&amp;crollen ab</source>
        <translation>S&amp;croll down</translation>
    </message>
    <message>
        <source>Nächste Datei</source>
        <translation>Next file</translation>
    </message>
    <message>
        <source>Datei vorher</source>
        <translation>Previous file</translation>
    </message>
    <message>
        <source>Automatisches Update</source>
        <translation>Automatic update</translation>
    </message>
    <message>
        <source>Punkt verschieben</source>
        <translation>Move point</translation>
    </message>
    <message>
        <source>Linie zeichen</source>
        <translation>Draw line</translation>
    </message>
    <message>
        <source>Verbundlinie zeichnen</source>
        <translation>Draw compound line</translation>
    </message>
    <message>
        <source>Spline zeichen</source>
        <translation>Draw spline</translation>
    </message>
    <message>
        <source>Alle Kanäle auf NULL ziehen</source>
        <translation>Pull all channels to zero</translation>
    </message>
    <message>
        <source>Aktive Kanäle auf NULL ziehen</source>
        <translation>Pull active channels to zero</translation>
    </message>
    <message>
        <source>Aktive Kanäle am Beginn u. Ende auf Null ziehen</source>
        <translation>Pull active channels to zero at start and end</translation>
    </message>
    <message>
        <source>&amp;Cut-Bereiche sichern</source>
        <translation>&amp;Save cut ranges</translation>
    </message>
    <message>
        <source>Markierung statischer Bereiche</source>
        <translation>Mark static ranges</translation>
    </message>
    <message>
        <source>Automatisches Selektieren </source>
        <translation>Automatic selection </translation>
    </message>
    <message>
        <source>&amp;180°</source>
        <translation>&amp;180°</translation>
    </message>
    <message>
        <source>&amp;Ausgabe</source>
        <translation>&amp;Output</translation>
    </message>
    <message>
        <source>&amp;Ausschneiden </source>
        <translation>Cu&amp;t </translation>
    </message>
    <message>
        <source>&amp;Darstellung</source>
        <translation>&amp;Display</translation>
    </message>
    <message>
        <source>&amp;Einfügen </source>
        <translation>&amp;Paste </translation>
    </message>
    <message>
        <source>&amp;Hand</source>
        <translation>&amp;Hand</translation>
    </message>
    <message>
        <source>&amp;Hintergrund-Farbe</source>
        <translation>&amp;Background colour</translation>
    </message>
    <message>
        <source>&amp;Hintergrundfarbe</source>
        <translation>&amp;Background colour</translation>
    </message>
    <message>
        <source>&amp;Horizontal</source>
        <translation>&amp;Horizontal</translation>
    </message>
    <message>
        <source>&amp;Kanal vorher</source>
        <translation>&amp;Previous channel</translation>
    </message>
    <message>
        <source>&amp;Kanal-Scrollen</source>
        <translation>&amp;Channel scrolling</translation>
    </message>
    <message>
        <source>&amp;Kanäle</source>
        <translation>&amp;Channels</translation>
    </message>
    <message>
        <source>&amp;Matrix</source>
        <translation>&amp;Matrix</translation>
    </message>
    <message>
        <source>&amp;Neu zeichnen</source>
        <translation>&amp;Redraw</translation>
    </message>
    <message>
        <source>&amp;Nächster Kanal</source>
        <translation>&amp;Next channel</translation>
    </message>
    <message>
        <source>&amp;Overlay-Plot</source>
        <translation>&amp;Overlay plot</translation>
    </message>
    <message>
        <source>&amp;Overlay-Plot 2</source>
        <translation>&amp;Overlay plot 2</translation>
    </message>
    <message>
        <source>&amp;Punkte</source>
        <translation>&amp;Points</translation>
    </message>
    <message>
        <source>&amp;Punkte anzeigen</source>
        <translation>Show &amp;points</translation>
    </message>
    <message>
        <source>&amp;Raster</source>
        <translation>&amp;Grid</translation>
    </message>
    <message>
        <source>&amp;Rückgangig </source>
        <translation>&amp;Undo </translation>
    </message>
    <message>
        <source>&amp;Skalieren Y-Achse</source>
        <translation>&amp;Scale y axis</translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation>&amp;Text</translation>
    </message>
    <message>
        <source>&amp;Unzoom</source>
        <translation>&amp;Unzoom</translation>
    </message>
    <message>
        <source>&amp;Verdoppeln</source>
        <translation>&amp;Double</translation>
    </message>
    <message>
        <source>&amp;XY-Plot</source>
        <translation>&amp;XY plot</translation>
    </message>
    <message>
        <source>1-DIM Darstellung</source>
        <translation>1-D display</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>12.5%</source>
        <translation>12.5%</translation>
    </message>
    <message>
        <source>150%</source>
        <translation>150%</translation>
    </message>
    <message>
        <source>16.7%</source>
        <translation>16.7%</translation>
    </message>
    <message>
        <source>200%</source>
        <translation>200%</translation>
    </message>
    <message>
        <source>25%</source>
        <translation>25%</translation>
    </message>
    <message>
        <source>300%</source>
        <translation>300%</translation>
    </message>
    <message>
        <source>33.3%</source>
        <translation>33.3%</translation>
    </message>
    <message>
        <source>400%</source>
        <translation>400%</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50%</translation>
    </message>
    <message>
        <source>600%</source>
        <translation>600%</translation>
    </message>
    <message>
        <source>66.7%</source>
        <translation>66.7%</translation>
    </message>
    <message>
        <source>800%</source>
        <translation>800%</translation>
    </message>
    <message>
        <source>A&amp;chsen</source>
        <translation>A&amp;xes</translation>
    </message>
    <message>
        <source>Achsen vertauschen</source>
        <translation>Swap axes</translation>
    </message>
    <message>
        <source>Anzeige der Ordnung</source>
        <translation>Show the order</translation>
    </message>
    <message>
        <source>Approximation</source>
        <translation>Approximation</translation>
    </message>
    <message>
        <source>Approximationkurve speichern</source>
        <translation>Save approximation curve</translation>
    </message>
    <message>
        <source>Approximationsparameter speichern</source>
        <translation>Save approximation parameters</translation>
    </message>
    <message>
        <source>Ausgabe in Winword od. Graphik</source>
        <translation>Output to Word or graphic</translation>
    </message>
    <message>
        <source>Auto-Plot</source>
        <translation>Auto-Plot</translation>
    </message>
    <message>
        <source>Balken</source>
        <translation>Bars</translation>
    </message>
    <message>
        <source>Beilagebezeichnung</source>
        <translation>Supplement label</translation>
    </message>
    <message>
        <source>Berechnung der Schädigung</source>
        <translation>Damage calculation</translation>
    </message>
    <message>
        <source>Bereich markieren</source>
        <translation>Mark range</translation>
    </message>
    <message>
        <source>Bereiche verschieben</source>
        <translation>Move ranges</translation>
    </message>
    <message>
        <source>Beschriftung</source>
        <translation>Captions</translation>
    </message>
    <message>
        <source>Campell-Darstellung</source>
        <translation>Campbell display</translation>
    </message>
    <message>
        <source>Darstellung Amplitude</source>
        <translation>Show amplitude</translation>
    </message>
    <message>
        <source>Darstellung Amplitude und Phase</source>
        <translation>Show amplitude and phase</translation>
    </message>
    <message>
        <source>Darstellung Real und Imag</source>
        <translation>Show real and imaginary</translation>
    </message>
    <message>
        <source>Darstellung X-Achse Upm</source>
        <translation>X axis in rpm</translation>
    </message>
    <message>
        <source>Darstellungsart</source>
        <translation>Display kind</translation>
    </message>
    <message>
        <source>Datei vorher im Projekt</source>
        <translation>Previous file in the project</translation>
    </message>
    <message>
        <source>Datei(en) schließen ...</source>
        <translation>Close file(s) ...</translation>
    </message>
    <message>
        <source>Def. Kanäle scrollen down</source>
        <translation>Scroll defined channels down</translation>
    </message>
    <message>
        <source>Def. Kanäle scrollen up</source>
        <translation>Scroll defined channels up</translation>
    </message>
    <message>
        <source>Delete Bereiche Sichern</source>
        <translation>Save delete ranges</translation>
    </message>
    <message>
        <source>Diagnonalelemente  in Winword speichern</source>
        <translation>Save diagonal elements to Word</translation>
    </message>
    <message>
        <source>Diagnonalelemente in  Graphikdatei speichern</source>
        <translation>Save diagonal elements to a graphic file</translation>
    </message>
    <message>
        <source>Diagonal nach oben</source>
        <translation>Diagonal up</translation>
    </message>
    <message>
        <source>Diagonal nach unten</source>
        <translation>Diagonal down</translation>
    </message>
    <message>
        <source>Diagonalelemente drucken</source>
        <translation>Print diagonal elements</translation>
    </message>
    <message>
        <source>Drucken aller Matrizen</source>
        <translation>Print all matrices</translation>
    </message>
    <message>
        <source>Dämpfung</source>
        <translation>Damping</translation>
    </message>
    <message>
        <source>Editieren Matrix</source>
        <translation>Edit matrix</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Extremwerte anzeigen</source>
        <translation>Show extremes</translation>
    </message>
    <message>
        <source>Farbauswahl</source>
        <translation>Colour choice</translation>
    </message>
    <message>
        <source>Farbe für Markierung</source>
        <translation>Mark colour</translation>
    </message>
    <message>
        <source>Filtertype</source>
        <translation>Filter type</translation>
    </message>
    <message>
        <source>Font  für Achsbeschriftung</source>
        <translation>Font for axis labels</translation>
    </message>
    <message>
        <source>Font  für Kommentar</source>
        <translation>Font for comments</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Google Earth Ausgabe</source>
        <translation>Google Earth output</translation>
    </message>
    <message>
        <source>Graphik speichern</source>
        <translation>Save graphic</translation>
    </message>
    <message>
        <source>Graphik speichern  </source>
        <translation>Save graphic  </translation>
    </message>
    <message>
        <source>Graphik speichern &amp;unter ...</source>
        <translation>Save graphic &amp;as ...</translation>
    </message>
    <message>
        <source>Halbe Frames ignorieren</source>
        <translation>Ignore half frames</translation>
    </message>
    <message>
        <source>Hidden-Darstellung</source>
        <translation>Hidden-line display</translation>
    </message>
    <message>
        <source>Huellkurvendarstellung</source>
        <translation>Envelope display</translation>
    </message>
    <message>
        <source>Hüllkurve</source>
        <translation>Envelope</translation>
    </message>
    <message>
        <source>Information anzeigen</source>
        <translation>Show information</translation>
    </message>
    <message>
        <source>Integration/Diffentation</source>
        <translation>Integration/differentiation</translation>
    </message>
    <message>
        <source>Kalibrierprotokoll in Winword</source>
        <translation>Calibration report in Word</translation>
    </message>
    <message>
        <source>Kanal-Vergleich</source>
        <translation>Channel comparison</translation>
    </message>
    <message>
        <source>Kommentar Einfügen</source>
        <translation>Insert comment</translation>
    </message>
    <message>
        <source>Kopfzeilen anzeigen</source>
        <translation>Show header lines</translation>
    </message>
    <message>
        <source>Leistung</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Levelcrossing</source>
        <translation>Level crossing</translation>
    </message>
    <message>
        <source>Levelcrossing und Range-Count</source>
        <translation>Level crossing and range count</translation>
    </message>
    <message>
        <source>Linie</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Linie anzeigen</source>
        <translation>Show line</translation>
    </message>
    <message>
        <source>Linienstärke Frequenzdarstellung</source>
        <translation>Line width of frequency plots</translation>
    </message>
    <message>
        <source>Linienstärke Klassierung </source>
        <translation>Line width of counting plots </translation>
    </message>
    <message>
        <source>Linienstärke für Zeitdarstellung</source>
        <translation>Line width of time plots</translation>
    </message>
    <message>
        <source>Logarithmische Skalierung X-Achse</source>
        <translation>Logarithmic x axis</translation>
    </message>
    <message>
        <source>Logarithmische Skalierung Y-Achse</source>
        <translation>Logarithmic y axis</translation>
    </message>
    <message>
        <source>Matrix-Scan</source>
        <translation>Matrix scan</translation>
    </message>
    <message>
        <source>Matrixelememente NULLEN</source>
        <translation>Set matrix elements to zero</translation>
    </message>
    <message>
        <source>Matrixexlemente in Winword ausgeben</source>
        <translation>Output matrix elements to Word</translation>
    </message>
    <message>
        <source>Messabschnitt anzeigen</source>
        <translation>Show measuring section</translation>
    </message>
    <message>
        <source>Modifikation im Zeitbereich</source>
        <translation>Modification in the time domain</translation>
    </message>
    <message>
        <source>Multi-Media</source>
        <translation>Multimedia</translation>
    </message>
    <message>
        <source>Nächste Datei im Projekt</source>
        <translation>Next file in the project</translation>
    </message>
    <message>
        <source>Nächste Klasse</source>
        <translation>Next class</translation>
    </message>
    <message>
        <source>Overlay-Channel</source>
        <translation>Overlay channel</translation>
    </message>
    <message>
        <source>Prozentdarstellung</source>
        <translation>Percent display</translation>
    </message>
    <message>
        <source>Punkte</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Ra&amp;hmen</source>
        <translation>&amp;Frame</translation>
    </message>
    <message>
        <source>Range-Count</source>
        <translation>Range count</translation>
    </message>
    <message>
        <source>Range-Count (Mittelspannungsk. Goodman)</source>
        <translation>Range count (mean stress corr. Goodman)</translation>
    </message>
    <message>
        <source>Read Event-Flags</source>
        <translation>Read event flags</translation>
    </message>
    <message>
        <source>Sc&amp;rollen links</source>
        <translation>Sc&amp;roll left</translation>
    </message>
    <message>
        <source>Schädigungsinfo erstellen</source>
        <translation>Make damage info</translation>
    </message>
    <message>
        <source>Schädigungsmatrix anzeigen</source>
        <translation>Show damage matrix</translation>
    </message>
    <message>
        <source>Scrollen &amp;Anfang</source>
        <translation>Scroll to &amp;start</translation>
    </message>
    <message>
        <source>Scrollen &amp;Ende</source>
        <translation>Scroll to &amp;end</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>Scaling</translation>
    </message>
    <message>
        <source>Skalierung X-Achse</source>
        <translation>Scale x axis</translation>
    </message>
    <message>
        <source>Skalierung Y-Achse</source>
        <translation>Scale y axis</translation>
    </message>
    <message>
        <source>Stufenkollektiv</source>
        <translation>Step spectrum</translation>
    </message>
    <message>
        <source>Summenhäufigkeit</source>
        <translation>Cumulative frequency</translation>
    </message>
    <message>
        <source>Summenhäufigkeit (pos/neg)</source>
        <translation>Cumulative frequency (pos/neg)</translation>
    </message>
    <message>
        <source>Summenschädigung</source>
        <translation>Cumulative damage</translation>
    </message>
    <message>
        <source>Unzoom &amp;einfach</source>
        <translation>Unzoom &amp;one step</translation>
    </message>
    <message>
        <source>Verweildauer</source>
        <translation>Time at level</translation>
    </message>
    <message>
        <source>Waterfall</source>
        <translation>Waterfall</translation>
    </message>
    <message>
        <source>Waterfall-Darstellung</source>
        <translation>Waterfall display</translation>
    </message>
    <message>
        <source>Wöhlerlinie</source>
        <translation>S-N curve</translation>
    </message>
    <message>
        <source>XY-Plot 2</source>
        <translation>XY plot 2</translation>
    </message>
    <message>
        <source>Zeitdarstellung</source>
        <translation>Time display</translation>
    </message>
    <message>
        <source>dB-Basis</source>
        <translation>dB base</translation>
    </message>
    <message>
        <source>dB-Darstellung Y-Achse</source>
        <translation>dB y axis</translation>
    </message>
    <message>
        <source>nach links</source>
        <translation>to the left</translation>
    </message>
    <message>
        <source>nach oben</source>
        <translation>up</translation>
    </message>
    <message>
        <source>nach rechts</source>
        <translation>to the right</translation>
    </message>
    <message>
        <source>nach unten</source>
        <translation>down</translation>
    </message>
    <message>
        <source>Überrollungen</source>
        <translation>Rollovers</translation>
    </message>
    <message>
        <source>Oe&amp;ffnen...	Strg-O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;Schliessen	Strg-F4</source>
        <translation>&amp;Close	Ctrl+F4</translation>
    </message>
    <message>
        <source>Graphik speichern  	Strg-S</source>
        <translation>Save graphic	Ctrl+S</translation>
    </message>
    <message>
        <source>Kanal-Vergleich	Strg-C</source>
        <translation>Channel comparison	Ctrl+C</translation>
    </message>
    <message>
        <source>Auto-Plot	Strg-A</source>
        <translation>Auto-Plot	Ctrl+A</translation>
    </message>
    <message>
        <source>&amp;Drucken	Strg-D</source>
        <translation>&amp;Print	Ctrl+D</translation>
    </message>
    <message>
        <source>&amp;Ende	Alt-F4</source>
        <translation>E&amp;xit	Alt+F4</translation>
    </message>
    <message>
        <source>&amp;Kopieren 	Strg+C</source>
        <translation>&amp;Copy	Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;Drucken...	Ctrl+P</source>
        <translation>&amp;Print...	Ctrl+P</translation>
    </message>
    <message>
        <source>&amp;Kopieren </source>
        <translation>&amp;Copy </translation>
    </message>
    <message>
        <source>Oe&amp;ffnen...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Schliessen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Autoskalierung</source>
        <translation>&amp;Automatic scaling</translation>
    </message>
    <message>
        <source>&amp;Fullscale</source>
        <translation>&amp;Full scale</translation>
    </message>
    <message>
        <source>&amp;Skalierung</source>
        <translation>&amp;Scaling</translation>
    </message>
    <message>
        <source>Skalier&amp;werte</source>
        <translation>Scale &amp;values</translation>
    </message>
    <message>
        <source>in &amp;Punkten</source>
        <translation>in &amp;samples</translation>
    </message>
    <message>
        <source>in Se&amp;kunden</source>
        <translation>in se&amp;conds</translation>
    </message>
    <message>
        <source>Beginn / &amp;Ende</source>
        <translation>Start / &amp;end</translation>
    </message>
    <message>
        <source>Skaliermethode</source>
        <translation>Scaling method</translation>
    </message>
    <message>
        <source>&amp;Beginn</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Beilage:</source>
        <translation>&amp;Label:</translation>
    </message>
    <message>
        <source>&amp;Darzustellende Kanäle</source>
        <translation>&amp;Channels to show</translation>
    </message>
    <message>
        <source>&amp;Ende</source>
        <translation>&amp;End</translation>
    </message>
    <message>
        <source>&amp;Kanalübersicht</source>
        <translation>Channel &amp;overview</translation>
    </message>
    <message>
        <source>&amp;Meßabschnitt:</source>
        <translation>&amp;Section:</translation>
    </message>
    <message>
        <source>&amp;Objekt:</source>
        <translation>&amp;Object:</translation>
    </message>
    <message>
        <source>&amp;Quelldatei:</source>
        <translation>Source &amp;file:</translation>
    </message>
    <message>
        <source>Zeitplot Einstellungen</source>
        <translation>Time plot settings</translation>
    </message>
    <message>
        <source> Ausgabe für KOLVAR spectral</source>
        <translation> Output for KOLVAR spectral</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Arbeitsfortschritt:</source>
        <translation>Progress:</translation>
    </message>
    <message>
        <source>Benutzer - Information</source>
        <translation>User information</translation>
    </message>
    <message>
        <source>Ausgabedatei</source>
        <translation>Output file</translation>
    </message>
    <message>
        <source>Blockgroesse</source>
        <translation>Block size</translation>
    </message>
    <message>
        <source>Mittelung</source>
        <translation>Averaging</translation>
    </message>
    <message>
        <source>Nyquist Frequenz</source>
        <translation>Nyquist frequency</translation>
    </message>
    <message>
        <source>Window-Typ</source>
        <translation>Window type</translation>
    </message>
    <message>
        <source>delta f</source>
        <translation>delta f</translation>
    </message>
    <message>
        <source>Überlappung in %</source>
        <translation>Overlap in %</translation>
    </message>
    <message>
        <source>linear</source>
        <translation>linear</translation>
    </message>
    <message>
        <source>logarithmisch</source>
        <translation>logarithmic</translation>
    </message>
    <message>
        <source>Darstellung</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>&amp;Center</source>
        <translation>&amp;Center</translation>
    </message>
    <message>
        <source>Full scale</source>
        <translation>Full scale</translation>
    </message>
    <message>
        <source>Datei:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>0°</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>90°</source>
        <translation>90°</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>270°</source>
        <translation>270°</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Geben Sie den Text ein:</source>
        <translation>Enter the text:</translation>
    </message>
    <message>
        <source>Texteingabe</source>
        <translation>Text input</translation>
    </message>
    <message>
        <source>Kanal %1: Das Minimum ist größer als das Maximum.</source>
        <translation>Channel %1: the minimum is greater than the maximum.</translation>
    </message>
    <message>
        <source>Kanal %1: %2 ist keine Zahl.</source>
        <translation>Channel %1: %2 is not a number.</translation>
    </message>
    <message>
        <source>Geben Sie für "%1" eine ganze Zahl ein.</source>
        <translation>Enter a whole number for "%1".</translation>
    </message>
    <message>
        <source>Geben Sie für "%1" eine Zahl ein.</source>
        <translation>Enter a number for "%1".</translation>
    </message>
    <message>
        <source>Geben Sie für "%1" einen Wert zwischen %2 und %3 ein.</source>
        <translation>Enter a value between %2 and %3 for "%1".</translation>
    </message>
    <message>
        <source>Werkstoffdatenbank</source>
        <translation>Material database</translation>
    </message>
    <message>
        <source>Wöhlerlinie/Omission</source>
        <translation>S-N curve/omission</translation>
    </message>
    <message>
        <source>Berechnungsmethode</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Modifiziert</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Elementar</source>
        <translation>Elementary</translation>
    </message>
    <message>
        <source>Dauerfestigkeit</source>
        <translation>Endurance limit</translation>
    </message>
    <message>
        <source>Zeichne</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Ecklastspielzahl</source>
        <translation>Knee-point cycles</translation>
    </message>
    <message>
        <source>Steigung Wöhlerl.</source>
        <translation>S-N slope</translation>
    </message>
    <message>
        <source>Mittelspannungseinfluss</source>
        <translation>Mean stress influence</translation>
    </message>
    <message>
        <source>kein Mittelspannungseinfluss</source>
        <translation>no mean stress influence</translation>
    </message>
    <message>
        <source>SigmaM const.</source>
        <translation>SigmaM const.</translation>
    </message>
    <message>
        <source>R const.</source>
        <translation>R const.</translation>
    </message>
    <message>
        <source>tan (Zug)</source>
        <translation>tan (tension)</translation>
    </message>
    <message>
        <source>tan (Druck)</source>
        <translation>tan (compression)</translation>
    </message>
    <message>
        <source>Omissionsmethode</source>
        <translation>Omission method</translation>
    </message>
    <message>
        <source>Prozentuell</source>
        <translation>Percent</translation>
    </message>
    <message>
        <source>Amplitude (Klassen)</source>
        <translation>Amplitude (classes)</translation>
    </message>
    <message>
        <source>Omission der Schäd. bis</source>
        <translation>Omit damage up to</translation>
    </message>
    <message>
        <source>% (Klassen)</source>
        <translation>% (classes)</translation>
    </message>
    <message>
        <source>Anzeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Approx-Gleichungen anzeigen</source>
        <translation>Show approximation equations</translation>
    </message>
    <message>
        <source>Approx-Gleichungen reziprok ....</source>
        <translation>Reciprocal approximation equations ....</translation>
    </message>
    <message>
        <source>Approximation...</source>
        <translation>Approximation...</translation>
    </message>
    <message>
        <source>Farbe...</source>
        <translation>Colour...</translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>Font...</translation>
    </message>
    <message>
        <source>Kanäle...</source>
        <translation>Channels...</translation>
    </message>
    <message>
        <source>Kopfzeile anzeigen</source>
        <translation>Show header line</translation>
    </message>
    <message>
        <source>Linienstärke...</source>
        <translation>Line width...</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Koordinaten: %1s; </source>
        <translation>Coordinates: %1s; </translation>
    </message>
    <message>
        <source>Zoom: von %.3fs bis %.3fs</source>
        <translation>Zoom: from %.3fs to %.3fs</translation>
    </message>
    <message>
        <source>Zoom von %.3fs bis %.3fs</source>
        <translation>Zoom from %.3fs to %.3fs</translation>
    </message>
    <message>
        <source> Bilineare Beschreibung des nichtlinearen E-Moduls </source>
        <translation> Bilinear description of the non-linear Young's modulus </translation>
    </message>
    <message>
        <source> Typ-Code=9 </source>
        <translation> Type code=9 </translation>
    </message>
    <message>
        <source> Wöhlerliniendaten</source>
        <translation> S-N curve data</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Adresse:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Datensatz entfernen</source>
        <translation>Remove data set</translation>
    </message>
    <message>
        <source>Datensatz hinzufügen</source>
        <translation>Add data set</translation>
    </message>
    <message>
        <source>E-Mail Adresse</source>
        <translation>E-mail address</translation>
    </message>
    <message>
        <source>E-Mail:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>Empfänger: E-Mail-Adresse</source>
        <translation>Recipient: e-mail address</translation>
    </message>
    <message>
        <source>Empfänger: Mobiltelefon</source>
        <translation>Recipient: mobile phone</translation>
    </message>
    <message>
        <source>Extension:</source>
        <translation>Extension:</translation>
    </message>
    <message>
        <source>Firmenlogo</source>
        <translation>Company logo</translation>
    </message>
    <message>
        <source>KOLVAR-Lab</source>
        <translation>KOLVAR-Lab</translation>
    </message>
    <message>
        <source>Kennzahlen des zyklisch stabilisierten Spannungs-Dehnungsdiagramms</source>
        <translation>Parameters of the cyclically stabilised stress-strain curve</translation>
    </message>
    <message>
        <source>Mail-Server</source>
        <translation>Mail server</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Pfad:</source>
        <translation>Path:</translation>
    </message>
    <message>
        <source>SMTP - Port:</source>
        <translation>SMTP port:</translation>
    </message>
    <message>
        <source>Tel.Nr.:</source>
        <translation>Phone no.:</translation>
    </message>
    <message>
        <source>Werkstoff hinzufügen</source>
        <translation>Add material</translation>
    </message>
    <message>
        <source>automatisches senden von E-Mails</source>
        <translation>send e-mails automatically</translation>
    </message>
    <message>
        <source>statistische Kennzahlen zu den zyklisch stabilisierten Materialdaten</source>
        <translation>Statistics of the cyclically stabilised material data</translation>
    </message>
    <message>
        <source>Ändern</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>....</source>
        <translation>....</translation>
    </message>
    <message>
        <source>Standard&amp;werte</source>
        <translation>Default &amp;values</translation>
    </message>
    <message>
        <source>Eingabefiles:</source>
        <translation>Input files:</translation>
    </message>
    <message>
        <source>K&amp;anäle</source>
        <translation>Ch&amp;annels</translation>
    </message>
    <message>
        <source>Start / &amp;Ende</source>
        <translation>Start / &amp;end</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>&amp;Laden</source>
        <translation>&amp;Load</translation>
    </message>
    <message>
        <source>0°/45°/90°</source>
        <translation>0°/45°/90°</translation>
    </message>
    <message>
        <source>0°/60°/120°</source>
        <translation>0°/60°/120°</translation>
    </message>
    <message>
        <source>Bearbeitung</source>
        <translation>Process</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Grad</source>
        <translation>Degrees</translation>
    </message>
    <message>
        <source>Radiant</source>
        <translation>Radians</translation>
    </message>
    <message>
        <source>Verwende max. FullScale</source>
        <translation>Use max. full scale</translation>
    </message>
    <message>
        <source>neue und alte Kanäle</source>
        <translation>new and old channels</translation>
    </message>
    <message>
        <source>neue/geänderte Kanäle</source>
        <translation>new/changed channels</translation>
    </message>
    <message>
        <source>neuer Kanal</source>
        <translation>new channel</translation>
    </message>
    <message>
        <source>&amp;Kanäle:</source>
        <translation>&amp;Channels:</translation>
    </message>
    <message>
        <source>&amp;Rosettenauswertung:</source>
        <translation>&amp;Rosette evaluation:</translation>
    </message>
    <message>
        <source>Formel</source>
        <translation>Formula</translation>
    </message>
    <message>
        <source>Winkelangaben in</source>
        <translation>Angles in</translation>
    </message>
    <message>
        <source>&amp;Ausg.datei:</source>
        <translation>&amp;Output file:</translation>
    </message>
    <message>
        <source>&amp;Dateiname:</source>
        <translation>&amp;File name:</translation>
    </message>
    <message>
        <source>&amp;E-Modul [N/m^2]:</source>
        <translation>&amp;E-modulus [N/m^2]:</translation>
    </message>
    <message>
        <source>&amp;Querdehnungszahl:</source>
        <translation>&amp;Poisson's ratio:</translation>
    </message>
    <message>
        <source>*E+05</source>
        <translation>*E+05</translation>
    </message>
    <message>
        <source>Ausgabekanäle:</source>
        <translation>Output channels:</translation>
    </message>
    <message>
        <source>CH1:</source>
        <translation>CH1:</translation>
    </message>
    <message>
        <source>CH2:</source>
        <translation>CH2:</translation>
    </message>
    <message>
        <source>CH3:</source>
        <translation>CH3:</translation>
    </message>
    <message>
        <source>Eingabekanäle:</source>
        <translation>Input channels:</translation>
    </message>
    <message>
        <source>Formel - Compiler</source>
        <translation>Formula compiler</translation>
    </message>
    <message>
        <source>&lt;&lt;  Vorh. Kanal</source>
        <translation>&lt;&lt;  Prev. channel</translation>
    </message>
    <message>
        <source>&gt;&gt;  Nächster Kanal </source>
        <translation>&gt;&gt;  Next channel </translation>
    </message>
    <message>
        <source>Delete Datei laden</source>
        <translation>Load delete file</translation>
    </message>
    <message>
        <source>Filter Matrix anlegen</source>
        <translation>Create filter matrix</translation>
    </message>
    <message>
        <source>Filter für alle Kanäle</source>
        <translation>Filter for all channels</translation>
    </message>
    <message>
        <source>Filter-Datei laden</source>
        <translation>Load filter file</translation>
    </message>
    <message>
        <source>Start Berechnung</source>
        <translation>Start calculation</translation>
    </message>
    <message>
        <source>Definitionen</source>
        <translation>Definitions</translation>
    </message>
    <message>
        <source>Kanal  Nr.</source>
        <translation>Channel  no.</translation>
    </message>
    <message>
        <source>zu löschende Frequenzbereiche</source>
        <translation>frequency ranges to delete</translation>
    </message>
    <message>
        <source>Filtereinstellung</source>
        <translation>Filter settings</translation>
    </message>
    <message>
        <source>&amp;Zeitspalte</source>
        <translation>&amp;Time column</translation>
    </message>
    <message>
        <source>102.4 Hz</source>
        <translation>102.4 Hz</translation>
    </message>
    <message>
        <source>1024Hz</source>
        <translation>1024Hz</translation>
    </message>
    <message>
        <source>204.8 Hz</source>
        <translation>204.8 Hz</translation>
    </message>
    <message>
        <source>256 Hz</source>
        <translation>256 Hz</translation>
    </message>
    <message>
        <source>409.6 Hz</source>
        <translation>409.6 Hz</translation>
    </message>
    <message>
        <source>512 Hz</source>
        <translation>512 Hz</translation>
    </message>
    <message>
        <source>ASCII-Datei</source>
        <translation>ASCII file</translation>
    </message>
    <message>
        <source>DiaDago Datei</source>
        <translation>DiaDago file</translation>
    </message>
    <message>
        <source>Luran Datei</source>
        <translation>Luran file</translation>
    </message>
    <message>
        <source>Orig. Datum beibehalten</source>
        <translation>Keep original date</translation>
    </message>
    <message>
        <source>RPC III Datei</source>
        <translation>RPC III file</translation>
    </message>
    <message>
        <source>beliebig</source>
        <translation>any</translation>
    </message>
    <message>
        <source>Ausgangsdatei</source>
        <translation>Output file</translation>
    </message>
    <message>
        <source>Eingangsdatei</source>
        <translation>Input file</translation>
    </message>
    <message>
        <source>Format der Ausgabedatei</source>
        <translation>Format of the output file</translation>
    </message>
    <message>
        <source>Frequenz der Ausgabedatei</source>
        <translation>Rate of the output file</translation>
    </message>
    <message>
        <source>Frequenz der Eingabedatei</source>
        <translation>Rate of the input file</translation>
    </message>
    <message>
        <source>RPC-Frequenzen</source>
        <translation>RPC rates</translation>
    </message>
    <message>
        <source>Ausgabepfad</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>Datendatei</source>
        <translation>Data file</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Headerdatei</source>
        <translation>Header file</translation>
    </message>
    <message>
        <source>Trennzeichen:</source>
        <translation>Separator:</translation>
    </message>
    <message>
        <source>Dateikonvertierungseinstellung</source>
        <translation>File conversion settings</translation>
    </message>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Messabschnitt</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>Mult.</source>
        <translation>Mult.</translation>
    </message>
    <message>
        <source>Länge [km]</source>
        <translation>Length [km]</translation>
    </message>
    <message>
        <source>Zähler</source>
        <translation>Counter</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
    <message>
        <source>&amp;Amplitude</source>
        <translation>&amp;Amplitude</translation>
    </message>
    <message>
        <source>&amp;Imagniärteil</source>
        <translation>&amp;Imaginary part</translation>
    </message>
    <message>
        <source>&amp;Phase</source>
        <translation>&amp;Phase</translation>
    </message>
    <message>
        <source>&amp;Real Teil</source>
        <translation>&amp;Real part</translation>
    </message>
    <message>
        <source>&amp;Textfile</source>
        <translation>&amp;Text file</translation>
    </message>
    <message>
        <source>&amp;alle setzen</source>
        <translation>Select &amp;all</translation>
    </message>
    <message>
        <source>Alle ausgewählten Kanäle je Datei</source>
        <translation>All chosen channels per file</translation>
    </message>
    <message>
        <source>Anzeigen v. Ordnungen</source>
        <translation>Show orders</translation>
    </message>
    <message>
        <source>Ausgabe in Graphik-Datei</source>
        <translation>Output to a picture file</translation>
    </message>
    <message>
        <source>Ausgabe in Winword</source>
        <translation>Output to Word</translation>
    </message>
    <message>
        <source>Auswahl der Berechnung</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>Auto&amp;skalierung</source>
        <translation>Auto&amp;scale</translation>
    </message>
    <message>
        <source>Class - Edit</source>
        <translation>Class - Edit</translation>
    </message>
    <message>
        <source>Definition der Ordnungen</source>
        <translation>Definition of the orders</translation>
    </message>
    <message>
        <source>Drehzahlkanal [Upm]</source>
        <translation>Speed channel [rpm]</translation>
    </message>
    <message>
        <source>Einfache Differentation</source>
        <translation>Single differentiation</translation>
    </message>
    <message>
        <source>Einfache Integration</source>
        <translation>Single integration</translation>
    </message>
    <message>
        <source>Excel-Ausgabe</source>
        <translation>Excel output</translation>
    </message>
    <message>
        <source>Excelvorlage (optional):</source>
        <translation>Excel template (optional):</translation>
    </message>
    <message>
        <source>Frequenzmaximum</source>
        <translation>Frequency maximum</translation>
    </message>
    <message>
        <source>Frequenzminium</source>
        <translation>Frequency minimum</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Integration/Diffenation im Frequenzbereich</source>
        <translation>Integration/differentiation in the frequency domain</translation>
    </message>
    <message>
        <source>Kanäle je Plot</source>
        <translation>Channels per plot</translation>
    </message>
    <message>
        <source>LW</source>
        <translation>Cycles</translation>
    </message>
    <message>
        <source>Multiplikator</source>
        <translation>Multiplier</translation>
    </message>
    <message>
        <source>Nach</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Neue Kanalbezeichnung</source>
        <translation>New channel name</translation>
    </message>
    <message>
        <source>Neue Kanaleinheit</source>
        <translation>New channel unit</translation>
    </message>
    <message>
        <source>OrderCut</source>
        <translation>OrderCut</translation>
    </message>
    <message>
        <source>Schlüsselwort</source>
        <translation>Keyword</translation>
    </message>
    <message>
        <source>Schädigung [%]</source>
        <translation>Damage [%]</translation>
    </message>
    <message>
        <source>Skalierung X Achse</source>
        <translation>X axis scale</translation>
    </message>
    <message>
        <source>Textfile auf &amp;Drucker</source>
        <translation>Text file to &amp;printer</translation>
    </message>
    <message>
        <source>Textfile auf &amp;Monitor</source>
        <translation>Text file on &amp;screen</translation>
    </message>
    <message>
        <source>Upm</source>
        <translation>rpm</translation>
    </message>
    <message>
        <source>Verzeichnis</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Von</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Word Vorlage</source>
        <translation>Word template</translation>
    </message>
    <message>
        <source>Zuweisen</source>
        <translation>Assign</translation>
    </message>
    <message>
        <source>Zweifache Differentation</source>
        <translation>Double differentiation</translation>
    </message>
    <message>
        <source>Zweifache Integration</source>
        <translation>Double integration</translation>
    </message>
    <message>
        <source>keine Nachbearbeitung</source>
        <translation>no post-processing</translation>
    </message>
    <message>
        <source>mehrere Worddateien anlegen</source>
        <translation>make several Word files</translation>
    </message>
    <message>
        <source>zeichne Ord.</source>
        <translation>draw ord.</translation>
    </message>
    <message>
        <source>Änderungen sichern</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>    &amp;FEST-File-Format</source>
        <translation>    &amp;FEST file format</translation>
    </message>
    <message>
        <source>    E&amp;XCEL-Format</source>
        <translation>    E&amp;XCEL format</translation>
    </message>
    <message>
        <source>% unbelegt</source>
        <translation>% unused</translation>
    </message>
    <message>
        <source>&amp;1 Dim</source>
        <translation>&amp;1 dim</translation>
    </message>
    <message>
        <source>&amp;2 Dim</source>
        <translation>&amp;2 dim</translation>
    </message>
    <message>
        <source>&amp;3 Dim</source>
        <translation>&amp;3 dim</translation>
    </message>
    <message>
        <source>&amp;Campbell</source>
        <translation>&amp;Campbell</translation>
    </message>
    <message>
        <source>&amp;Kanal</source>
        <translation>&amp;Channel</translation>
    </message>
    <message>
        <source>&amp;Levelcrossing</source>
        <translation>&amp;Level crossing</translation>
    </message>
    <message>
        <source>&amp;Prozent</source>
        <translation>&amp;Percent</translation>
    </message>
    <message>
        <source>&amp;Rainflow</source>
        <translation>&amp;Rainflow</translation>
    </message>
    <message>
        <source>&amp;Treppenkollektiv</source>
        <translation>&amp;Step spectrum</translation>
    </message>
    <message>
        <source>&amp;Zeit</source>
        <translation>&amp;Time</translation>
    </message>
    <message>
        <source>Absolut</source>
        <translation>Absolute</translation>
    </message>
    <message>
        <source>Ausgabe auf &amp;Drucker</source>
        <translation>Output to &amp;printer</translation>
    </message>
    <message>
        <source>Ausgabe auf &amp;Monitor</source>
        <translation>Output on &amp;screen</translation>
    </message>
    <message>
        <source>Ausgabeart Verweildauer</source>
        <translation>Time at level output</translation>
    </message>
    <message>
        <source>Auswertung</source>
        <translation>Evaluation</translation>
    </message>
    <message>
        <source>Auswertungen öffnen</source>
        <translation>Open results</translation>
    </message>
    <message>
        <source>Automatische Klass.-Bereich</source>
        <translation>Automatic class range</translation>
    </message>
    <message>
        <source>Beginn / Ende</source>
        <translation>Start / end</translation>
    </message>
    <message>
        <source>Bezugsdauer:</source>
        <translation>Reference duration:</translation>
    </message>
    <message>
        <source>Blockgrösse in Punkten / [sec]</source>
        <translation>Block size in points / [sec]</translation>
    </message>
    <message>
        <source>Campbell bzw. Waterfall-Darstellung</source>
        <translation>Campbell or waterfall display</translation>
    </message>
    <message>
        <source>Drehzahl/Zeitkanal, delta upm</source>
        <translation>Speed/time channel, delta rpm</translation>
    </message>
    <message>
        <source>Eingabe:</source>
        <translation>Input:</translation>
    </message>
    <message>
        <source>Format Ausgabe ASCII</source>
        <translation>ASCII output format</translation>
    </message>
    <message>
        <source>Grundeinstellungen speichern</source>
        <translation>Save as defaults</translation>
    </message>
    <message>
        <source>Klassen:</source>
        <translation>Classes:</translation>
    </message>
    <message>
        <source>Klassenanzahl</source>
        <translation>Number of classes</translation>
    </message>
    <message>
        <source>Klassier - Datei(en)  (Binär)</source>
        <translation>Counting file(s)  (binary)</translation>
    </message>
    <message>
        <source>Klassier - Projekt(e)</source>
        <translation>Counting project(s)</translation>
    </message>
    <message>
        <source>Klassiergrenzen berechnen</source>
        <translation>Calculate class limits</translation>
    </message>
    <message>
        <source>Klassiergrenzen laden</source>
        <translation>Load class limits</translation>
    </message>
    <message>
        <source>Klassiergrenzen runden</source>
        <translation>Round class limits</translation>
    </message>
    <message>
        <source>Klassiergrenzen speichern</source>
        <translation>Save class limits</translation>
    </message>
    <message>
        <source>Peak-&amp;Valley</source>
        <translation>Peak-&amp;valley</translation>
    </message>
    <message>
        <source>Pu&amp;nkte</source>
        <translation>Poi&amp;nts</translation>
    </message>
    <message>
        <source>Rainflo&amp;w</source>
        <translation>Rainflo&amp;w</translation>
    </message>
    <message>
        <source>Rainflow (&amp;Varno-Format)</source>
        <translation>Rainflow (&amp;Varno format)</translation>
    </message>
    <message>
        <source>Rainflow (XML)</source>
        <translation>Rainflow (XML)</translation>
    </message>
    <message>
        <source>Range-&amp;Count</source>
        <translation>Range-&amp;count</translation>
    </message>
    <message>
        <source>Relativ</source>
        <translation>Relative</translation>
    </message>
    <message>
        <source>Schädi&amp;gung</source>
        <translation>Da&amp;mage</translation>
    </message>
    <message>
        <source>Schädigungs-Datei</source>
        <translation>Damage file</translation>
    </message>
    <message>
        <source>Schädigungsauswertung</source>
        <translation>Damage evaluation</translation>
    </message>
    <message>
        <source>Schädigungstrend</source>
        <translation>Damage trend</translation>
    </message>
    <message>
        <source>Starte Berechnung</source>
        <translation>Start calculation</translation>
    </message>
    <message>
        <source>Verweilda&amp;uer</source>
        <translation>Time at le&amp;vel</translation>
    </message>
    <message>
        <source>Werte speichern</source>
        <translation>Save values</translation>
    </message>
    <message>
        <source>Window Type</source>
        <translation>Window type</translation>
    </message>
    <message>
        <source>XML</source>
        <translation>XML</translation>
    </message>
    <message>
        <source>Zeit [s]:</source>
        <translation>Time [s]:</translation>
    </message>
    <message>
        <source>aus Zeitdaten</source>
        <translation>from time data</translation>
    </message>
    <message>
        <source>dyn. Klassiergrenzen</source>
        <translation>dyn. class limits</translation>
    </message>
    <message>
        <source>dynamische Klassiergrenzen eingeben</source>
        <translation>Enter dynamic class limits</translation>
    </message>
    <message>
        <source>mod. k</source>
        <translation>mod. k</translation>
    </message>
    <message>
        <source>Ü&amp;berrollungen</source>
        <translation>Roll-&amp;overs</translation>
    </message>
    <message>
        <source> jede Datei individuell berechnen</source>
        <translation> calculate each file on its own</translation>
    </message>
    <message>
        <source>&amp;Ausgabedatei:</source>
        <translation>&amp;Output file:</translation>
    </message>
    <message>
        <source>&amp;Darstellung der Zyklen</source>
        <translation>&amp;Display of the cycles</translation>
    </message>
    <message>
        <source>&amp;Datei:</source>
        <translation>&amp;File:</translation>
    </message>
    <message>
        <source>&amp;Ergebnis - Datei:</source>
        <translation>&amp;Result file:</translation>
    </message>
    <message>
        <source>&amp;Reportdatei erzeugen</source>
        <translation>&amp;Write report file</translation>
    </message>
    <message>
        <source>&amp;Signalübergang</source>
        <translation>&amp;Signal transition</translation>
    </message>
    <message>
        <source>&amp;Vorhandene Dateien:</source>
        <translation>&amp;Available files:</translation>
    </message>
    <message>
        <source>&amp;Warnungen - Zyklen lesen</source>
        <translation>&amp;Warnings - reading cycles</translation>
    </message>
    <message>
        <source>(Max-Min)/2</source>
        <translation>(Max-Min)/2</translation>
    </message>
    <message>
        <source>*.DBF;*.STC;*.LOG</source>
        <translation>*.DBF;*.STC;*.LOG</translation>
    </message>
    <message>
        <source>*.PRJ;*.RPJ</source>
        <translation>*.PRJ;*.RPJ</translation>
    </message>
    <message>
        <source>*.RAI;*.EKO;*.FKO;*.FAT;*.EFA;*.FIN</source>
        <translation>*.RAI;*.EKO;*.FKO;*.FAT;*.EFA;*.FIN</translation>
    </message>
    <message>
        <source>*.TRN;*PSD,*.MTX,*.INV etc</source>
        <translation>*.TRN;*PSD,*.MTX,*.INV etc</translation>
    </message>
    <message>
        <source>*.VW*;*.EV*,*.FV*</source>
        <translation>*.VW*;*.EV*,*.FV*</translation>
    </message>
    <message>
        <source>0 Phasenverschiebung</source>
        <translation>0 phase shift</translation>
    </message>
    <message>
        <source>2 dim. MIN-MAX Klassierung</source>
        <translation>2 dim. MIN-MAX counting</translation>
    </message>
    <message>
        <source>A&amp;uswertung:</source>
        <translation>E&amp;valuation:</translation>
    </message>
    <message>
        <source>Aktuelles Verzeichnis</source>
        <translation>Current folder</translation>
    </message>
    <message>
        <source>Alle Auswählen</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Alle löschen</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Allg. Header</source>
        <translation>General header</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>Alpha</translation>
    </message>
    <message>
        <source>Anfang und Ende auf Null ziehen</source>
        <translation>Pull start and end to zero</translation>
    </message>
    <message>
        <source>Anwenden</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Anwender-Eingabe</source>
        <translation>User input</translation>
    </message>
    <message>
        <source>Anz. Kombinat.</source>
        <translation>No. of combin.</translation>
    </message>
    <message>
        <source>Anz. der Kombinationen</source>
        <translation>Number of combinations</translation>
    </message>
    <message>
        <source>Anz. der Kombinationen:</source>
        <translation>Number of combinations:</translation>
    </message>
    <message>
        <source>Anzahl Punkte für Mittelwert</source>
        <translation>Number of points for the mean</translation>
    </message>
    <message>
        <source>Anzahl der Response Dateien</source>
        <translation>Number of response files</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Ausg.datei:</source>
        <translation>Output file:</translation>
    </message>
    <message>
        <source>Ausgabe Farbe</source>
        <translation>Output colour</translation>
    </message>
    <message>
        <source>Ausgabe in Google Earth</source>
        <translation>Output to Google Earth</translation>
    </message>
    <message>
        <source>Ausgabedatei:</source>
        <translation>Output file:</translation>
    </message>
    <message>
        <source>Ausgabefile</source>
        <translation>Output file</translation>
    </message>
    <message>
        <source>Ausgabefile: *.AMP</source>
        <translation>Output file: *.AMP</translation>
    </message>
    <message>
        <source>Ausgabefile: *.DRZ</source>
        <translation>Output file: *.DRZ</translation>
    </message>
    <message>
        <source>Ausgabefrequenz</source>
        <translation>Output frequency</translation>
    </message>
    <message>
        <source>Auswahl</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Automatische Iterationsüberwachung</source>
        <translation>Automatic iteration monitoring</translation>
    </message>
    <message>
        <source>Berechnen</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Berechnung</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>Bestimmung der Drehzahl bei max. Amplitude</source>
        <translation>Speed at maximum amplitude</translation>
    </message>
    <message>
        <source>Bezugskanal</source>
        <translation>Reference channel</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Datei mit Headerinformation (mit SIM.ID)</source>
        <translation>File with header information (with SIM.ID)</translation>
    </message>
    <message>
        <source>Dateien:</source>
        <translation>Files:</translation>
    </message>
    <message>
        <source>Dateiinformationen</source>
        <translation>File information</translation>
    </message>
    <message>
        <source>Dateipfad:</source>
        <translation>File path:</translation>
    </message>
    <message>
        <source>Daten - Reduktion</source>
        <translation>Data reduction</translation>
    </message>
    <message>
        <source>Datenpunkte Einfuegen</source>
        <translation>Insert data points</translation>
    </message>
    <message>
        <source>Datenreduktion durch Schwingspielreduzierung</source>
        <translation>Data reduction by cycle reduction</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Definition der Kombinationen</source>
        <translation>Definition of the combinations</translation>
    </message>
    <message>
        <source>Differenzieren</source>
        <translation>Differentiate</translation>
    </message>
    <message>
        <source>Drehzahl-Kanal:</source>
        <translation>Speed channel:</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>Einfügen eines Punktes nach x Punkten</source>
        <translation>Insert one point after x points</translation>
    </message>
    <message>
        <source>Einfügen mehrerer Punkte nach jedem Punkt</source>
        <translation>Insert several points after each point</translation>
    </message>
    <message>
        <source>Eingabe</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Eingabedatei:</source>
        <translation>Input file:</translation>
    </message>
    <message>
        <source>Einstellung</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Einstellungen der Report-Datei und Ausdruck</source>
        <translation>Report file and printing settings</translation>
    </message>
    <message>
        <source>Extrema</source>
        <translation>Extrema</translation>
    </message>
    <message>
        <source>FIR Filtereinstellung</source>
        <translation>FIR filter settings</translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>File Append</source>
        <translation>File Append</translation>
    </message>
    <message>
        <source>Filterlänge</source>
        <translation>Filter length</translation>
    </message>
    <message>
        <source>Filtertyp</source>
        <translation>Filter type</translation>
    </message>
    <message>
        <source>Frequenz(en)</source>
        <translation>Frequency(ies)</translation>
    </message>
    <message>
        <source>Frequenz:</source>
        <translation>Frequency:</translation>
    </message>
    <message>
        <source>Frequenzgang</source>
        <translation>Frequency response</translation>
    </message>
    <message>
        <source>Frequenzgang erstellen</source>
        <translation>Make frequency response</translation>
    </message>
    <message>
        <source>Frequenzgang öffnen</source>
        <translation>Open frequency response</translation>
    </message>
    <message>
        <source>FullScale</source>
        <translation>FullScale</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Half frames</source>
        <translation>Half frames</translation>
    </message>
    <message>
        <source>Header editieren</source>
        <translation>Edit header</translation>
    </message>
    <message>
        <source>Headerinformationen (SIM.ID) übernehmen</source>
        <translation>Take over header information (SIM.ID)</translation>
    </message>
    <message>
        <source>Hysterese:</source>
        <translation>Hysteresis:</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>In Farbe ausdrucken</source>
        <translation>Print in colour</translation>
    </message>
    <message>
        <source>Integrieren</source>
        <translation>Integrate</translation>
    </message>
    <message>
        <source>K&amp;analauswahl</source>
        <translation>C&amp;hannels</translation>
    </message>
    <message>
        <source>Kanal Anzahl</source>
        <translation>Channel count</translation>
    </message>
    <message>
        <source>Kanalanzahl:</source>
        <translation>Channels:</translation>
    </message>
    <message>
        <source>Kanalbezeichnung</source>
        <translation>Channel name</translation>
    </message>
    <message>
        <source>Kanäle:</source>
        <translation>Channels:</translation>
    </message>
    <message>
        <source>Kollektiv - Berechnung</source>
        <translation>Load spectrum calculation</translation>
    </message>
    <message>
        <source>Kollektivbearbeitung</source>
        <translation>Load spectrum editing</translation>
    </message>
    <message>
        <source>Kombinationen</source>
        <translation>Combinations</translation>
    </message>
    <message>
        <source>Linear-Kombinationen berechnen</source>
        <translation>Calculate linear combinations</translation>
    </message>
    <message>
        <source>Luran-Datensatzbeschreibung</source>
        <translation>LURAN record description</translation>
    </message>
    <message>
        <source>Löschen von Ergebnis-Dateien</source>
        <translation>Delete result files</translation>
    </message>
    <message>
        <source>Maxima</source>
        <translation>Maxima</translation>
    </message>
    <message>
        <source>Methode</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Minima</source>
        <translation>Minima</translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>Mittelwert entfernen</source>
        <translation>Remove mean</translation>
    </message>
    <message>
        <source>Mittelwert subtrahieren</source>
        <translation>Subtract mean</translation>
    </message>
    <message>
        <source>Mittelwert, Offset entfernen bzw. Signal zentrieren</source>
        <translation>Remove mean or offset, or centre the signal</translation>
    </message>
    <message>
        <source>Mittelwerte</source>
        <translation>Means</translation>
    </message>
    <message>
        <source>Multiplikator für alle Dateien</source>
        <translation>Multiplier for all files</translation>
    </message>
    <message>
        <source>Multiplikator:</source>
        <translation>Multiplier:</translation>
    </message>
    <message>
        <source>Neue Datei</source>
        <translation>New file</translation>
    </message>
    <message>
        <source>Neue Reihgenfolge:</source>
        <translation>New order:</translation>
    </message>
    <message>
        <source>Nr</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Original Reihenfolge:</source>
        <translation>Original order:</translation>
    </message>
    <message>
        <source>Originalkanäle beibehalten</source>
        <translation>Keep the original channels</translation>
    </message>
    <message>
        <source>Points per Frame</source>
        <translation>Points per frame</translation>
    </message>
    <message>
        <source>Points per Group</source>
        <translation>Points per group</translation>
    </message>
    <message>
        <source>Punkteanzahl</source>
        <translation>Number of points</translation>
    </message>
    <message>
        <source>RPC-Dateityp</source>
        <translation>RPC file type</translation>
    </message>
    <message>
        <source>Rate fix setzen</source>
        <translation>Fix the rate</translation>
    </message>
    <message>
        <source>Reduktion</source>
        <translation>Reduction</translation>
    </message>
    <message>
        <source>Reduktionsart</source>
        <translation>Reduction kind</translation>
    </message>
    <message>
        <source>Reduktionsfaktor:</source>
        <translation>Reduction factor:</translation>
    </message>
    <message>
        <source>Remove Drift/Offset</source>
        <translation>Remove drift/offset</translation>
    </message>
    <message>
        <source>Remove Offset</source>
        <translation>Remove offset</translation>
    </message>
    <message>
        <source>Resampling Einstellungen</source>
        <translation>Resampling settings</translation>
    </message>
    <message>
        <source>Resampling Starten</source>
        <translation>Start resampling</translation>
    </message>
    <message>
        <source>Response</source>
        <translation>Response</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Sampling Rate:</source>
        <translation>Sampling rate:</translation>
    </message>
    <message>
        <source>Signale zentrieren</source>
        <translation>Centre the signals</translation>
    </message>
    <message>
        <source>Sonder-Klassierverfahren</source>
        <translation>Special counting methods</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Starte Überwachung</source>
        <translation>Start monitoring</translation>
    </message>
    <message>
        <source>Stichprobe</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Stichprobe (zufällig)</source>
        <translation>Sample (random)</translation>
    </message>
    <message>
        <source>Störung entfernen</source>
        <translation>Fault repair</translation>
    </message>
    <message>
        <source>Trigger setzen bei Dateiende</source>
        <translation>Set a trigger at the end of a file</translation>
    </message>
    <message>
        <source>Unterdrücken von Amplituden</source>
        <translation>Suppress amplitudes</translation>
    </message>
    <message>
        <source>Untere Grenzfrequenz:</source>
        <translation>Lower cut-off frequency:</translation>
    </message>
    <message>
        <source>Warnungen - &amp;Überlauf</source>
        <translation>Warnings - &amp;overflow</translation>
    </message>
    <message>
        <source>Zeitachse verschieben</source>
        <translation>Shift the time axis</translation>
    </message>
    <message>
        <source>Zieldatei (ohne SIM.ID)</source>
        <translation>Target file (without SIM.ID)</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>belassen</source>
        <translation>keep</translation>
    </message>
    <message>
        <source>bis</source>
        <translation>to</translation>
    </message>
    <message>
        <source>digitale Signale</source>
        <translation>digital signals</translation>
    </message>
    <message>
        <source>erl. Steigung</source>
        <translation>perm. slope</translation>
    </message>
    <message>
        <source>geo. Breite (latitude)</source>
        <translation>latitude</translation>
    </message>
    <message>
        <source>geo. Länge (long)</source>
        <translation>longitude</translation>
    </message>
    <message>
        <source>in % von (Max-Min)</source>
        <translation>in % of (Max-Min)</translation>
    </message>
    <message>
        <source>Ändere Kanalreihenfolge (LURAN-Datei)</source>
        <translation>Change channel order (LURAN file)</translation>
    </message>
    <message>
        <source>Übergang in Punkten</source>
        <translation>Transition in points</translation>
    </message>
    <message>
        <source>Übergang verwenden</source>
        <translation>Use a transition</translation>
    </message>
    <message>
        <source>PNr.</source>
        <translation>PNo.</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Fenster       </source>
        <translation>Window       </translation>
    </message>
    <message>
        <source>Filtertyp       </source>
        <translation>Filter type       </translation>
    </message>
    <message>
        <source>PUNKTE</source>
        <translation>POINTS</translation>
    </message>
    <message>
        <source>Achsbez1</source>
        <translation>Axis name1</translation>
    </message>
    <message>
        <source>Achsbez2</source>
        <translation>Axis name2</translation>
    </message>
    <message>
        <source>Achseinh1</source>
        <translation>Axis unit1</translation>
    </message>
    <message>
        <source>Achseinh2</source>
        <translation>Axis unit2</translation>
    </message>
    <message>
        <source>Analysegr.</source>
        <translation>Analysis qty.</translation>
    </message>
    <message>
        <source>Anzahl Werte</source>
        <translation>Number of values</translation>
    </message>
    <message>
        <source>Datensatzname</source>
        <translation>Record name</translation>
    </message>
    <message>
        <source>Gerätetyp</source>
        <translation>Device type</translation>
    </message>
    <message>
        <source>Hareware KNr.</source>
        <translation>Hardware ch.</translation>
    </message>
    <message>
        <source>Inkrement</source>
        <translation>Increment</translation>
    </message>
    <message>
        <source>Kalib. Fak.</source>
        <translation>Calib. factor</translation>
    </message>
    <message>
        <source>Kalib. Konst.</source>
        <translation>Calib. const.</translation>
    </message>
    <message>
        <source>Kanalbez.</source>
        <translation>Channel name</translation>
    </message>
    <message>
        <source>Kanalgruppe</source>
        <translation>Channel group</translation>
    </message>
    <message>
        <source>Kopflänge</source>
        <translation>Header length</translation>
    </message>
    <message>
        <source>Maske</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>Max Defb1</source>
        <translation>Max range1</translation>
    </message>
    <message>
        <source>Max Defb2</source>
        <translation>Max range2</translation>
    </message>
    <message>
        <source>Max. Wertber.</source>
        <translation>Max. value range</translation>
    </message>
    <message>
        <source>Mean Wertber.</source>
        <translation>Mean value range</translation>
    </message>
    <message>
        <source>Min Defb1</source>
        <translation>Min range1</translation>
    </message>
    <message>
        <source>Min Defb2</source>
        <translation>Min range2</translation>
    </message>
    <message>
        <source>Min. Wertber.</source>
        <translation>Min. value range</translation>
    </message>
    <message>
        <source>Schrittweite1</source>
        <translation>Step1</translation>
    </message>
    <message>
        <source>Schrittweite2</source>
        <translation>Step2</translation>
    </message>
    <message>
        <source>Wortlänge</source>
        <translation>Word length</translation>
    </message>
    <message>
        <source>Frequenz: </source>
        <translation>Frequency: </translation>
    </message>
    <message>
        <source>Alpha
(Deckkraft)</source>
        <translation>Alpha
(opacity)</translation>
    </message>
    <message>
        <source>&amp;Dateiformat:</source>
        <translation>&amp;File format:</translation>
    </message>
    <message>
        <source>&amp;Starte Bearbeitung</source>
        <translation>&amp;Start processing</translation>
    </message>
    <message>
        <source>Abtastrate [Hz]</source>
        <translation>Sampling rate [Hz]</translation>
    </message>
    <message>
        <source>Abtastrate:</source>
        <translation>Sampling rate:</translation>
    </message>
    <message>
        <source>Anzahl Fenster:</source>
        <translation>Number of windows:</translation>
    </message>
    <message>
        <source>Ausschneiden von Ordnungen (Wavelet)</source>
        <translation>Cut out orders (wavelet)</translation>
    </message>
    <message>
        <source>Bereiche def.</source>
        <translation>Define ranges</translation>
    </message>
    <message>
        <source>Blockgröße:</source>
        <translation>Block size:</translation>
    </message>
    <message>
        <source>Darstellung der Messwerte</source>
        <translation>Display of the values</translation>
    </message>
    <message>
        <source>Datenpunkte mit Rampe verbinden</source>
        <translation>Join data points with a ramp</translation>
    </message>
    <message>
        <source>Datenpunkte/Fenster:</source>
        <translation>Data points/window:</translation>
    </message>
    <message>
        <source>Datname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Derzeit ist kein Messwert ausgewählt.</source>
        <translation>No value is selected.</translation>
    </message>
    <message>
        <source>Drehzahlkanal:</source>
        <translation>Speed channel:</translation>
    </message>
    <message>
        <source>Dump Data</source>
        <translation>Dump Data</translation>
    </message>
    <message>
        <source>Dynamik Ber. +/-</source>
        <translation>Dyn. range +/-</translation>
    </message>
    <message>
        <source>Fenstergrösse [s]</source>
        <translation>Window size [s]</translation>
    </message>
    <message>
        <source>Gehe zu</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>Header-Erstellung</source>
        <translation>Header creation</translation>
    </message>
    <message>
        <source>Integerdaten (2 Byte)</source>
        <translation>Integer data (2 bytes)</translation>
    </message>
    <message>
        <source>Kanal-Anzahl</source>
        <translation>Channel count</translation>
    </message>
    <message>
        <source>Long-Zahlen</source>
        <translation>Long numbers</translation>
    </message>
    <message>
        <source>Messpunkt Nr.:</source>
        <translation>Sample no.:</translation>
    </message>
    <message>
        <source>Messung aus: </source>
        <translation>Measurement from: </translation>
    </message>
    <message>
        <source>Min. Punkte:</source>
        <translation>Min. points:</translation>
    </message>
    <message>
        <source>Mittelwert entfernen bzw. Signal zentrieren</source>
        <translation>Remove the mean or centre the signal</translation>
    </message>
    <message>
        <source>Mul.Max</source>
        <translation>Mul.Max</translation>
    </message>
    <message>
        <source>Mul.Schad</source>
        <translation>Mul.Dam</translation>
    </message>
    <message>
        <source>Ordnung</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Ordung herausschneiden</source>
        <translation>Cut out the order</translation>
    </message>
    <message>
        <source>Originalfrequenz</source>
        <translation>Original frequency</translation>
    </message>
    <message>
        <source>Punkte einfügen:</source>
        <translation>Insert points:</translation>
    </message>
    <message>
        <source>Rainflow Sensitive Editing</source>
        <translation>Rainflow Sensitive Editing</translation>
    </message>
    <message>
        <source>Real-Zahlen</source>
        <translation>Real numbers</translation>
    </message>
    <message>
        <source>Resample Data</source>
        <translation>Resample Data</translation>
    </message>
    <message>
        <source>Schäd. Datenreduktion im Zeitbereich</source>
        <translation>Damage data reduction in the time domain</translation>
    </message>
    <message>
        <source>Short (-32768-+32767)</source>
        <translation>Short (-32768-+32767)</translation>
    </message>
    <message>
        <source>Short (0-65535)</source>
        <translation>Short (0-65535)</translation>
    </message>
    <message>
        <source>Technische Einheiten</source>
        <translation>Engineering units</translation>
    </message>
    <message>
        <source>Variable Punkteanzahl verwenden</source>
        <translation>Use a variable number of points</translation>
    </message>
    <message>
        <source>Vorlast</source>
        <translation>Preload</translation>
    </message>
    <message>
        <source>Zahlentyp in Datei</source>
        <translation>Number type in the file</translation>
    </message>
    <message>
        <source>nur Ordnung</source>
        <translation>order only</translation>
    </message>
    <message>
        <source>Übernehme</source>
        <translation>Take over</translation>
    </message>
    <message>
        <source>Klassenanzahl </source>
        <translation>Number of classes </translation>
    </message>
    <message>
        <source>Neue Klassenanzahl </source>
        <translation>New number of classes </translation>
    </message>
    <message>
        <source>Änderung der Klassenanzahl</source>
        <translation>Change the number of classes</translation>
    </message>
    <message>
        <source>&lt;&lt; Auswahl Kanal</source>
        <translation>&lt;&lt; Choose channel</translation>
    </message>
    <message>
        <source>Klassierungsmatrix</source>
        <translation>Counting matrix</translation>
    </message>
    <message>
        <source>Klassenanzahl:</source>
        <translation>Number of classes:</translation>
    </message>
    <message>
        <source>Klassenbreite:</source>
        <translation>Class width:</translation>
    </message>
    <message>
        <source>Klassierbereich:</source>
        <translation>Counting range:</translation>
    </message>
    <message>
        <source>Zyklen gesamt:</source>
        <translation>Cycles in all:</translation>
    </message>
    <message>
        <source>belegte Klassen:</source>
        <translation>Used classes:</translation>
    </message>
    <message>
        <source>Edit Klassierungsmatrix</source>
        <translation>Edit counting matrix</translation>
    </message>
    <message>
        <source>&amp;Speicherung</source>
        <translation>&amp;Storage</translation>
    </message>
    <message>
        <source>Alle Korrigieren</source>
        <translation>Correct all</translation>
    </message>
    <message>
        <source>Anzahl der Plotkanäle pro Seite</source>
        <translation>Plot channels per page</translation>
    </message>
    <message>
        <source>Anzahl der Plots (Seiten)</source>
        <translation>Number of plots (pages)</translation>
    </message>
    <message>
        <source>Anzahl der gewählten Kanäle</source>
        <translation>Number of chosen channels</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Ausgabe auf Drucker</source>
        <translation>Output to printer</translation>
    </message>
    <message>
        <source>Close File(s)</source>
        <translation>Close File(s)</translation>
    </message>
    <message>
        <source>Datei(en) schließen</source>
        <translation>Close file(s)</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Document Vorlage:</source>
        <translation>Document template:</translation>
    </message>
    <message>
        <source>Einzelne Dateien anlegen</source>
        <translation>Make single files</translation>
    </message>
    <message>
        <source>Fenstergröße [s]</source>
        <translation>Window size [s]</translation>
    </message>
    <message>
        <source>Hebelarmlänge:</source>
        <translation>Lever arm length:</translation>
    </message>
    <message>
        <source>KMD Snr:</source>
        <translation>Load cell s/n:</translation>
    </message>
    <message>
        <source>Kalibrierung in WinWord</source>
        <translation>Calibration in Word</translation>
    </message>
    <message>
        <source>Kanäle in der Datei</source>
        <translation>Channels in the file</translation>
    </message>
    <message>
        <source>Korrigieren</source>
        <translation>Correct</translation>
    </message>
    <message>
        <source>Linienstärke</source>
        <translation>Line width</translation>
    </message>
    <message>
        <source>Max. Amplitude</source>
        <translation>Max. amplitude</translation>
    </message>
    <message>
        <source>Messsystem:</source>
        <translation>Measuring system:</translation>
    </message>
    <message>
        <source>Plotfarbe</source>
        <translation>Plot colour</translation>
    </message>
    <message>
        <source>Skalierwerte berechnen</source>
        <translation>Calculate scale values</translation>
    </message>
    <message>
        <source>Skalierwerte laden</source>
        <translation>Load scale values</translation>
    </message>
    <message>
        <source>Skalierwerte runden</source>
        <translation>Round scale values</translation>
    </message>
    <message>
        <source>Skalierwerte speichern</source>
        <translation>Save scale values</translation>
    </message>
    <message>
        <source>Speicherung (nicht)selektierter Bereiche...</source>
        <translation>Saving (un)selected ranges...</translation>
    </message>
    <message>
        <source>Suche Störung</source>
        <translation>Find fault</translation>
    </message>
    <message>
        <source>Techniker:</source>
        <translation>Technician:</translation>
    </message>
    <message>
        <source>Vertrauensbereich in %</source>
        <translation>Confidence range in %</translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Word</translation>
    </message>
    <message>
        <source>erlaubte Differenz</source>
        <translation>allowed difference</translation>
    </message>
    <message>
        <source>nichtselektierte Bereiche</source>
        <translation>unselected ranges</translation>
    </message>
    <message>
        <source>offene Dateien:</source>
        <translation>open files:</translation>
    </message>
    <message>
        <source>selektierte Bereiche</source>
        <translation>selected ranges</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>Winword Vorlage</source>
        <translation>Word template</translation>
    </message>
    <message>
        <source>Kanal-Einheit in g</source>
        <translation>Channel unit in g</translation>
    </message>
    <message>
        <source>Filter-Typ</source>
        <translation>Filter type</translation>
    </message>
    <message>
        <source>Bewertungsfilter für k-Wert</source>
        <translation>Weighting filter for the k value</translation>
    </message>
    <message>
        <source>Basis</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>Konstante</source>
        <translation>Constant</translation>
    </message>
    <message>
        <source>Definition für Dezibel-Darstellung</source>
        <translation>Definition of the decibel display</translation>
    </message>
    <message>
        <source>Diagnalelemente wählen</source>
        <translation>Choose the diagonal elements</translation>
    </message>
    <message>
        <source>Start Ausgabe</source>
        <translation>Start output</translation>
    </message>
    <message>
        <source>Vorlage-Datei</source>
        <translation>Template file</translation>
    </message>
    <message>
        <source>Winword Ausgabe</source>
        <translation>Word output</translation>
    </message>
    <message>
        <source>Font Achsbeschriftung...</source>
        <translation>Axis label font...</translation>
    </message>
    <message>
        <source>Font Kanalbeschreibung...</source>
        <translation>Channel description font...</translation>
    </message>
    <message>
        <source>Achsen</source>
        <translation>Axes</translation>
    </message>
    <message>
        <source>Raster...</source>
        <translation>Grid...</translation>
    </message>
    <message>
        <source>Schädigungsmatrix...</source>
        <translation>Damage matrix...</translation>
    </message>
    <message>
        <source>Beschriftung anzeigen</source>
        <translation>Show labels</translation>
    </message>
    <message>
        <source>Font Kommentar...</source>
        <translation>Comment font...</translation>
    </message>
    <message>
        <source>Kommentar einfügen</source>
        <translation>Insert comment</translation>
    </message>
    <message>
        <source>Raster anzeigen</source>
        <translation>Show grid</translation>
    </message>
    <message>
        <source>Bitte eine Abtastrate größer als 0 eingeben.</source>
        <translation>Please enter a sampling rate above 0.</translation>
    </message>
    <message>
        <source>Bitte eine ganze Zahl zwischen 2 und 4294967295 eingeben.</source>
        <translation>Please enter a whole number between 2 and 4294967295.</translation>
    </message>
    <message>
        <source>Bitte geben Sie eine Zahl zwischen 1e-012 und 1e+020 ein.</source>
        <translation>Please enter a number between 1e-012 and 1e+020.</translation>
    </message>
    <message>
        <source>Das Dokument enthält keine Dateien.</source>
        <translation>The document holds no files.</translation>
    </message>
    <message>
        <source>Das File Scrolling bei mehreren dargestellten Files ist nicht möglich!!!
</source>
        <translation>File scrolling is not possible while several files are shown!!!
</translation>
    </message>
    <message>
        <source>Dieses Dateiformat kann nicht neu geschrieben werden.</source>
        <translation>This file format cannot be written again.</translation>
    </message>
    <message>
        <source>Es sind keine Kanäle ausgewählt.</source>
        <translation>No channels are chosen.</translation>
    </message>
    <message>
        <source>Fehler in Faktor !</source>
        <translation>Error in the factor!</translation>
    </message>
    <message>
        <source>File-Scrolling ist nur bei einem Projekt mit mehr als einem File möglich!!</source>
        <translation>File scrolling is only possible in a project with more than one file!!</translation>
    </message>
    <message>
        <source>Geben Sie eine ganze Zahl ein.</source>
        <translation>Enter a whole number.</translation>
    </message>
    <message>
        <source>Kann Datei nicht Öffnen
Falsches Format?</source>
        <translation>Cannot open the file
Wrong format?</translation>
    </message>
    <message>
        <source>Änderungen speichern?</source>
        <translation>Save the changes?</translation>
    </message>
    <message>
        <source>Datensatz löschen?</source>
        <translation>Delete the data set?</translation>
    </message>
    <message>
        <source>Koordinaten: %.3g Hz ;Amplitude %.4g dB Phase %.2g degree</source>
        <translation>Coordinates: %.3g Hz ;Amplitude %.4g dB Phase %.2g degree</translation>
    </message>
    <message>
        <source>Koordinaten: %.3g Hz ;Amplitude %.4g Phase %.2g degree</source>
        <translation>Coordinates: %.3g Hz ;Amplitude %.4g Phase %.2g degree</translation>
    </message>
    <message>
        <source>Koordinaten: %.3g Hz ;Real %.4g Imaginary %.4g</source>
        <translation>Coordinates: %.3g Hz ;Real %.4g Imaginary %.4g</translation>
    </message>
    <message>
        <source>Koordinaten: %.1f Upm ;Amplitude %.4g Phase %.2g degree</source>
        <translation>Coordinates: %.1f rpm ;Amplitude %.4g Phase %.2g degree</translation>
    </message>
    <message>
        <source>Zoom: von %.3f Hz bis %.3f Hz</source>
        <translation>Zoom: from %.3f Hz to %.3f Hz</translation>
    </message>
    <message>
        <source>Definition Wöhlerlinie</source>
        <translation>S-N curve definition</translation>
    </message>
    <message>
        <source>&amp;About KOLVAR-Lab</source>
        <translation>&amp;About KOLVAR-Lab</translation>
    </message>
    <message>
        <source>&amp;Neu</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Zeichne</source>
        <translation>&amp;Draw</translation>
    </message>
    <message>
        <source>3D Gestappelte Säule</source>
        <translation>3D stacked bar</translation>
    </message>
    <message>
        <source>3D Kreis</source>
        <translation>3D pie</translation>
    </message>
    <message>
        <source>3D Linie</source>
        <translation>3D line</translation>
    </message>
    <message>
        <source>3D Säule</source>
        <translation>3D bar</translation>
    </message>
    <message>
        <source>Anzahl der Passes:</source>
        <translation>Number of passes:</translation>
    </message>
    <message>
        <source>Datei #1</source>
        <translation>File #1</translation>
    </message>
    <message>
        <source>Datei #2</source>
        <translation>File #2</translation>
    </message>
    <message>
        <source>Dauer je Pass (sec):</source>
        <translation>Duration per pass (sec):</translation>
    </message>
    <message>
        <source>Dialog schließen</source>
        <translation>Close Dialog</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Einstellung Schädigungsüberwachung</source>
        <translation>Damage Monitoring Settings</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Save Settings</translation>
    </message>
    <message>
        <source>Flexdatei erstellen</source>
        <translation>Create Flex File</translation>
    </message>
    <message>
        <source>Gesamtdauer (h):</source>
        <translation>Total duration (h):</translation>
    </message>
    <message>
        <source>Kastengrafik</source>
        <translation>Box and whisker</translation>
    </message>
    <message>
        <source>Kreis</source>
        <translation>Pie</translation>
    </message>
    <message>
        <source>Neues FlexTest Projekt</source>
        <translation>New FlexTest Project</translation>
    </message>
    <message>
        <source>Prozedur auswählen</source>
        <translation>Choose Procedure</translation>
    </message>
    <message>
        <source>Skalierung y-Achse</source>
        <translation>Y axis scaling</translation>
    </message>
    <message>
        <source>Säule</source>
        <translation>Bar</translation>
    </message>
    <message>
        <source>Säulendarstellung im  Dialog</source>
        <translation>Bar chart in a dialog</translation>
    </message>
    <message>
        <source>Vergleich von Dateien</source>
        <translation>Compare Files</translation>
    </message>
    <message>
        <source>Weiter zu Einstellungen</source>
        <translation>On to Settings</translation>
    </message>
    <message>
        <source>Wordvorlage</source>
        <translation>Word Template</translation>
    </message>
    <message>
        <source>aus Dateien ermitteln</source>
        <translation>From the Files</translation>
    </message>
    <message>
        <source>Gestappelte Säule</source>
        <translation>Stacked bar</translation>
    </message>
    <message>
        <source>X-Y Chart</source>
        <translation>X-Y Chart</translation>
    </message>
    <message>
        <source>&amp;Auswahl der Dehn-Signale</source>
        <translation>&amp;Choice of strain signals</translation>
    </message>
    <message>
        <source>&amp;Eingabefiles </source>
        <translation>&amp;Input files </translation>
    </message>
    <message>
        <source>&amp;Übernehmen</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>Ab</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Auf</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Abmischung KOLVAR-Lab</source>
        <translation>Load mixing KOLVAR-Lab</translation>
    </message>
    <message>
        <source>Analyse</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>Anwender Eingabe</source>
        <translation>User input</translation>
    </message>
    <message>
        <source>Anz.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Anzahl Spalten (EK):</source>
        <translation>Number of columns (EF):</translation>
    </message>
    <message>
        <source>Anzahl Zeilen (Kan):</source>
        <translation>Number of rows (chan):</translation>
    </message>
    <message>
        <source>Automatische Dateibewertung</source>
        <translation>Automatic file rating</translation>
    </message>
    <message>
        <source>Berechne Abmischung</source>
        <translation>Compute mixing</translation>
    </message>
    <message>
        <source>Berechne Schädigung</source>
        <translation>Compute damage</translation>
    </message>
    <message>
        <source>Berechnung und Ausgabe von relativen Fehlern</source>
        <translation>Compute and write relative errors</translation>
    </message>
    <message>
        <source>Bewertungsfaktoren</source>
        <translation>Rating factors</translation>
    </message>
    <message>
        <source>Check Matrix</source>
        <translation>Check Matrix</translation>
    </message>
    <message>
        <source>Datei mit niedrigster Schädigung 
nicht vewenden</source>
        <translation>Do not use the file 
with the lowest damage</translation>
    </message>
    <message>
        <source>Dehn-Signale</source>
        <translation>Strain signals</translation>
    </message>
    <message>
        <source>Dehn-Signale:</source>
        <translation>Strain signals:</translation>
    </message>
    <message>
        <source>Edit-Matrix</source>
        <translation>Edit Matrix</translation>
    </message>
    <message>
        <source>Eine Datei für Orginal- und berechnete Kanäle</source>
        <translation>One file for original and computed channels</translation>
    </message>
    <message>
        <source>Eingangskanäle:</source>
        <translation>Input channels:</translation>
    </message>
    <message>
        <source>Ergebnis</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Ergebnisübersicht</source>
        <translation>Results overview</translation>
    </message>
    <message>
        <source>Ersatzkräfte</source>
        <translation>Equivalent forces</translation>
    </message>
    <message>
        <source>Ersatzkräfte-Datei:</source>
        <translation>Equivalent-forces file:</translation>
    </message>
    <message>
        <source>Ersatzkräfte:</source>
        <translation>Equivalent forces:</translation>
    </message>
    <message>
        <source>Extremwert Abdeckung</source>
        <translation>Extreme value coverage</translation>
    </message>
    <message>
        <source>Extremwerte farblich</source>
        <translation>Extreme values in colour</translation>
    </message>
    <message>
        <source>Gem Teiler:</source>
        <translation>Common divisor:</translation>
    </message>
    <message>
        <source>Gew</source>
        <translation>Wgt</translation>
    </message>
    <message>
        <source>Gewichtung:</source>
        <translation>Weighting:</translation>
    </message>
    <message>
        <source>Ist Whg.:</source>
        <translation>Actual rep.:</translation>
    </message>
    <message>
        <source>Kanal </source>
        <translation>Channel </translation>
    </message>
    <message>
        <source>Kanäle</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>Kollektivberechnung</source>
        <translation>Spectrum computation</translation>
    </message>
    <message>
        <source>Kraft</source>
        <translation>Force</translation>
    </message>
    <message>
        <source>Lade Log-File</source>
        <translation>Load log file</translation>
    </message>
    <message>
        <source>Lade Ziel-Schädigungswerte</source>
        <translation>Load target damage values</translation>
    </message>
    <message>
        <source>Laden der ausgewählten Kanäle </source>
        <translation>Load the chosen channels </translation>
    </message>
    <message>
        <source>Logfile-Option</source>
        <translation>Log file option</translation>
    </message>
    <message>
        <source>Matrix-Datei:</source>
        <translation>Matrix file:</translation>
    </message>
    <message>
        <source>Max. Whg.:</source>
        <translation>Max. rep.:</translation>
    </message>
    <message>
        <source>Min %:</source>
        <translation>Min %:</translation>
    </message>
    <message>
        <source>Min-Max Abweichung optimieren</source>
        <translation>Optimise the min-max deviation</translation>
    </message>
    <message>
        <source>Min. Whg.:</source>
        <translation>Min. rep.:</translation>
    </message>
    <message>
        <source>Nicht verwendete Dateien ausblenden</source>
        <translation>Hide unused files</translation>
    </message>
    <message>
        <source>Ref</source>
        <translation>Ref</translation>
    </message>
    <message>
        <source>Referenz-Datei(en)</source>
        <translation>Reference file(s)</translation>
    </message>
    <message>
        <source>Rel. Schäd.</source>
        <translation>Rel. damage</translation>
    </message>
    <message>
        <source>Rückrechnung aktivieren</source>
        <translation>Back-calculation on</translation>
    </message>
    <message>
        <source>Rückrechnungs-Datei:</source>
        <translation>Back-calculation file:</translation>
    </message>
    <message>
        <source>Speichern  Ziel-Schädigungswerte</source>
        <translation>Save  target damage values</translation>
    </message>
    <message>
        <source>Speichern der ausgewählten Kanäle </source>
        <translation>Save the chosen channels </translation>
    </message>
    <message>
        <source>Summenschäd.</source>
        <translation>Total damage</translation>
    </message>
    <message>
        <source>Transformation:</source>
        <translation>Transformation:</translation>
    </message>
    <message>
        <source>Vergleichswerte:</source>
        <translation>Comparison values:</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Verwendet</source>
        <translation>Used</translation>
    </message>
    <message>
        <source>Vorauswahl</source>
        <translation>Preselection</translation>
    </message>
    <message>
        <source>Wert</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Werte neu berechnen</source>
        <translation>Compute values again</translation>
    </message>
    <message>
        <source>Zielschädigungswerte</source>
        <translation>Target damage values</translation>
    </message>
    <message>
        <source>Zielzeit max:</source>
        <translation>Target time max:</translation>
    </message>
    <message>
        <source>Zielzeit min:</source>
        <translation>Target time min:</translation>
    </message>
    <message>
        <source>Zusammenfassung in Excel</source>
        <translation>Summary in Excel</translation>
    </message>
    <message>
        <source>notw.</source>
        <translation>req.</translation>
    </message>
    <message>
        <source>opt.</source>
        <translation>opt.</translation>
    </message>
    <message>
        <source>Dateiliste</source>
        <translation>File list</translation>
    </message>
    <message>
        <source>Ergebnisübersicht:</source>
        <translation>Results overview:</translation>
    </message>
    <message>
        <source>KOLVAR-Schädigungswerte</source>
        <translation>KOLVAR damage values</translation>
    </message>
    <message>
        <source>Lade Einzeldateien</source>
        <translation>Load single files</translation>
    </message>
    <message>
        <source>Lade Schädigungswerte</source>
        <translation>Load damage values</translation>
    </message>
    <message>
        <source>Lade Target</source>
        <translation>Load target</translation>
    </message>
    <message>
        <source>Schädigungswerte</source>
        <translation>Damage values</translation>
    </message>
    <message>
        <source>Speichern  Schädigungswerte</source>
        <translation>Save damage values</translation>
    </message>
    <message>
        <source>Ändere Gruppen</source>
        <translation>Change groups</translation>
    </message>
    <message>
        <source>Ist Schaed.:</source>
        <translation>Actual damage:</translation>
    </message>
    <message>
        <source>Soll Schaed.:</source>
        <translation>Target damage:</translation>
    </message>
    <message>
        <source>Kanal Verwend.</source>
        <translation>Channel used</translation>
    </message>
    <message>
        <source>Verhältnis</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>Skalierwerte beibehalten</source>
        <translation>Keep the scale values</translation>
    </message>
    <message>
        <source>Darstellungstiefe-Campbell</source>
        <translation>Display depth (Campbell)</translation>
    </message>
    <message>
        <source>Frequenz-Achse</source>
        <translation>Frequency axis</translation>
    </message>
    <message>
        <source>Z-Achse (Amplitude)</source>
        <translation>Z axis (amplitude)</translation>
    </message>
    <message>
        <source>Zeit- bzw. Drehzahl</source>
        <translation>Time or speed</translation>
    </message>
    <message>
        <source>Maximum [Hz]</source>
        <translation>Maximum [Hz]</translation>
    </message>
    <message>
        <source>Minimum [Hz]</source>
        <translation>Minimum [Hz]</translation>
    </message>
    <message>
        <source>[dB]</source>
        <translation>[dB]</translation>
    </message>
    <message>
        <source>Skalierung X, Y u. Z-Achse </source>
        <translation>Scaling of the X, Y and Z axes </translation>
    </message>
    <message>
        <source>Schreibe MFA-Datei</source>
        <translation>Writing the MFA file</translation>
    </message>
    <message>
        <source>Störung beheben</source>
        <translation>Repairing the disturbance</translation>
    </message>
    <message>
        <source>Die untere Grenzfrequenz muss größer als 0 Hz sein !</source>
        <translation>The lower cut-off frequency must be greater than 0 Hz!</translation>
    </message>
    <message>
        <source>Die Hysterese muss größer als 0 % sein !</source>
        <translation>The hysteresis must be greater than 0 %!</translation>
    </message>
    <message>
        <source>Klassenanzahl  darf nicht 0 oder negativ sein !</source>
        <translation>The class count must not be 0 or negative!</translation>
    </message>
    <message>
        <source>Der Prozentsatz zum Unterdrücken von Amplituden muss 0 oder größer sein !</source>
        <translation>The percentage for suppressing amplitudes must be 0 or greater!</translation>
    </message>
    <message>
        <source>Keine Datei</source>
        <translation>No file</translation>
    </message>
    <message>
        <source>Keine Arbeitskopie: Änderungen werden nicht gespeichert</source>
        <translation>No working copy: changes are not saved</translation>
    </message>
    <message>
        <source>Datei zum Projekt hinzufügen?</source>
        <translation>Add the file to the project?</translation>
    </message>
    <message>
        <source>Datei aus Projekt entfernen?</source>
        <translation>Remove the file from the project?</translation>
    </message>
    <message>
        <source>FLexdatei existiert nicht!!</source>
        <translation>Flex file does not exist!!</translation>
    </message>
    <message>
        <source>Datensatz existiert bereits!!</source>
        <translation>Data set exists already!!</translation>
    </message>
    <message>
        <source>Zu wenige Werte oder Bezeichnungen für das Diagramm.</source>
        <translation>Too few values or labels for the chart.</translation>
    </message>
    <message>
        <source>Ohne Schädigungswerte, nicht in der Abmischung:</source>
        <translation>Without damage values, not in the mix:</translation>
    </message>
    <message>
        <source>Die Referenzdateien werden gezählt</source>
        <translation>Counting the reference files</translation>
    </message>
    <message>
        <source>keine Simu</source>
        <translation>no simulation</translation>
    </message>
    <message>
        <source>Stoppe Simulation</source>
        <translation>Stop simulation</translation>
    </message>
    <message>
        <source>Simulation endet nach dem Durchgang</source>
        <translation>Simulation ends after the pass</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Prozedur:</source>
        <translation>Procedure:</translation>
    </message>
    <message>
        <source>Speicherort</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>.RSP Speicherort</source>
        <translation>.RSP location</translation>
    </message>
    <message>
        <source>&lt;&lt; Entfernen</source>
        <translation>&lt;&lt; Remove</translation>
    </message>
    <message>
        <source> Allgemein </source>
        <translation> General </translation>
    </message>
    <message>
        <source>Abtastrate</source>
        <translation>Sample rate</translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>Vorschlag</source>
        <translation>Suggest</translation>
    </message>
    <message>
        <source>Maximale Amplitude des Signals im Zeitbereich</source>
        <translation>Maximum amplitude of the signal in the time domain</translation>
    </message>
    <message>
        <source>Rauschgenerator</source>
        <translation>Noise generator</translation>
    </message>
    <message>
        <source>Übertragungsfunktion</source>
        <translation>Transfer function</translation>
    </message>
    <message>
        <source>Erstelle Inverse</source>
        <translation>Create inverse</translation>
    </message>
    <message>
        <source>DC Anteil</source>
        <translation>DC component</translation>
    </message>
    <message>
        <source>Wähle Drive-Kanäle aus</source>
        <translation>Choose drive channels</translation>
    </message>
    <message>
        <source>Wähle Response-Kanäle aus</source>
        <translation>Choose response channels</translation>
    </message>
    <message>
        <source>Sequentieller Drive</source>
        <translation>Sequential drive</translation>
    </message>
    <message>
        <source>Frequenzabschnitte 0-setzen</source>
        <translation>Frequency ranges set to 0</translation>
    </message>
    <message>
        <source>Vorheriger Kanal</source>
        <translation>Previous channel</translation>
    </message>
    <message>
        <source>Nächster Kanal</source>
        <translation>Next channel</translation>
    </message>
    <message>
        <source>Alle Kanäle gleich</source>
        <translation>All channels alike</translation>
    </message>
    <message>
        <source>Erstelle Rauschsignal</source>
        <translation>Create noise signal</translation>
    </message>
    <message>
        <source>Create Initial Drive</source>
        <translation>Create Initial Drive</translation>
    </message>
    <message>
        <source>Eingabe-Dateien</source>
        <translation>Input files</translation>
    </message>
    <message>
        <source>Create Drive</source>
        <translation>Create Drive</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Expanded</translation>
    </message>
    <message>
        <source>Desired</source>
        <translation>Desired</translation>
    </message>
    <message>
        <source>Old Drive</source>
        <translation>Old Drive</translation>
    </message>
    <message>
        <source>Old Response</source>
        <translation>Old Response</translation>
    </message>
    <message>
        <source>Neuer Drive</source>
        <translation>New drive</translation>
    </message>
    <message>
        <source>Neuer Response</source>
        <translation>New response</translation>
    </message>
    <message>
        <source>Start Iteration</source>
        <translation>Start iteration</translation>
    </message>
    <message>
        <source>Verstärkung</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Setze Drive Verstärkung</source>
        <translation>Set drive gains</translation>
    </message>
    <message>
        <source>Setze Response Verstärkung</source>
        <translation>Set response gains</translation>
    </message>
    <message>
        <source>Trend-Monitoring</source>
        <translation>Trend monitoring</translation>
    </message>
    <message>
        <source>Report in Excel</source>
        <translation>Report in Excel</translation>
    </message>
    <message>
        <source>Kein Monitoring</source>
        <translation>No monitoring</translation>
    </message>
    <message>
        <source>Erstelle Drive</source>
        <translation>Create drive</translation>
    </message>
    <message>
        <source>Simuliere</source>
        <translation>Simulate</translation>
    </message>
    <message>
        <source>Verstärkungseinstellungen</source>
        <translation>Gain settings</translation>
    </message>
    <message>
        <source>Iteration</source>
        <translation>Iteration</translation>
    </message>
    <message>
        <source>Berechne Extremwerte</source>
        <translation>Computing extreme values</translation>
    </message>
    <message>
        <source>Schreibe Daten</source>
        <translation>Writing data</translation>
    </message>
    <message>
        <source>Solver-Fehler</source>
        <translation>Solver error</translation>
    </message>
    <message>
        <source>Datei-Fehler</source>
        <translation>File error</translation>
    </message>
    <message>
        <source>kein oder falscher Dateiname bei Konfigurationsdatei angegeben</source>
        <translation>no or a wrong file name given in the configuration file</translation>
    </message>
    <message>
        <source>Falscher Parameter oder Wert außerhalb des benötigten Bereichs</source>
        <translation>Wrong parameter or value outside the required range</translation>
    </message>
    <message>
        <source>Fehler in REQFile: read error</source>
        <translation>Error in the REQ file: read error</translation>
    </message>
    <message>
        <source>Anzahl der Punkte</source>
        <translation>Number of points</translation>
    </message>
    <message>
        <source>Anzahl der Punkte, welche gespeichert werden sollen</source>
        <translation>Number of points to be stored</translation>
    </message>
    <message>
        <source>Zeitbasis Beginn - Ende</source>
        <translation>Time base start - end</translation>
    </message>
    <message>
        <source>Beginn (sec)</source>
        <translation>Start (sec)</translation>
    </message>
    <message>
        <source>Ende (sec)</source>
        <translation>End (sec)</translation>
    </message>
    <message>
        <source>Zeitunterschied</source>
        <translation>Time difference</translation>
    </message>
    <message>
        <source>Zeit [sec]</source>
        <translation>Time [sec]</translation>
    </message>
    <message>
        <source>k-Faktor</source>
        <translation>k factor</translation>
    </message>
    <message>
        <source>Selektierte Window</source>
        <translation>Selected windows</translation>
    </message>
    <message>
        <source>Probe</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Weiteren File fuer Plot öffnen</source>
        <translation>Open a further file for the plot</translation>
    </message>
    <message>
        <source>Modell-Datei wurde nicht gefunden!</source>
        <translation>The model file was not found!</translation>
    </message>
    <message>
        <source>Simulation Abgebrochen:
Abtastrate ist 0</source>
        <translation>Simulation cancelled:
the sample rate is 0</translation>
    </message>
    <message>
        <source>Alte Drive-Datei nicht vorhanden</source>
        <translation>The old drive file is not there</translation>
    </message>
    <message>
        <source>Fehler beim Erstellen der Solver-Eingangs- bzw. Konfigurationsdatei(en)</source>
        <translation>Error creating the solver's input or configuration file(s)</translation>
    </message>
    <message>
        <source>Modelldatei wird noch gelesen...bitte warten.</source>
        <translation>The model file is still being read... please wait.</translation>
    </message>
    <message>
        <source>Fehler in XML-Datei</source>
        <translation>Error in the XML file</translation>
    </message>
    <message>
        <source>Fehler beim Aufruf der vituellen Simulation</source>
        <translation>Error calling the virtual simulation</translation>
    </message>
    <message>
        <source>Fehler beim Speichern</source>
        <translation>Error while saving</translation>
    </message>
    <message>
        <source>Parameterfehler</source>
        <translation>Parameter error</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen der WDR-Datei</source>
        <translation>Error opening the WDR file</translation>
    </message>
    <message>
        <source>Drive Definitionsdatei kann nicht geöffnet werden!</source>
        <translation>The drive definition file cannot be opened!</translation>
    </message>
    <message>
        <source>Konnte XML-Datei nicht öffnen</source>
        <translation>Could not open the XML file</translation>
    </message>
    <message>
        <source>Spline IDs stimmen nicht überein,
 bitte überprüfen!</source>
        <translation>The spline IDs do not match,
 please check!</translation>
    </message>
    <message>
        <source>Projekt:</source>
        <translation>Project:</translation>
    </message>
    <message>
        <source>Frequenz-Ergebnisse (*.PFR)</source>
        <translation>Frequency results (*.PFR)</translation>
    </message>
    <message>
        <source>Klassier-Ergebnisse (*.PRC)</source>
        <translation>Counting results (*.PRC)</translation>
    </message>
    <message>
        <source>Start Überwachung</source>
        <translation>Start monitoring</translation>
    </message>
    <message>
        <source>Flextest Dauerlaufüberwachung INAKTIV</source>
        <translation>Flextest endurance monitoring INACTIVE</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Es muß genau ein Kanal ausgewählt werden!</source>
        <translation>Exactly one channel must be chosen!</translation>
    </message>
    <message>
        <source>%1
 konnte nicht geöffnet werden!!</source>
        <translation>%1
 could not be opened!!</translation>
    </message>
    <message>
        <source>Konfigurationsdatei-Fehler</source>
        <translation>Configuration file error</translation>
    </message>
    <message>
        <source>verw. Dateien</source>
        <translation>Files used</translation>
    </message>
    <message>
        <source>verw. Kanäle</source>
        <translation>Channels used</translation>
    </message>
    <message>
        <source>Errechn. Zeit in h:</source>
        <translation>Computed time in h:</translation>
    </message>
    <message>
        <source>Std. Abw.:</source>
        <translation>Std. dev.:</translation>
    </message>
    <message>
        <source>Abdeckung EW %</source>
        <translation>Coverage EW %</translation>
    </message>
    <message>
        <source>Bestimmt. Mass:</source>
        <translation>Coeff. of determination:</translation>
    </message>
    <message>
        <source>Zeitsumme (Einzeldateien)</source>
        <translation>Time sum (single files)</translation>
    </message>
    <message>
        <source>Zeitfenster:</source>
        <translation>Time window:</translation>
    </message>
    <message>
        <source>[Punkte]</source>
        <translation>[points]</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Belastung</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Klassierwerte</source>
        <translation>Counting values</translation>
    </message>
    <message>
        <source>Klassenbreite</source>
        <translation>Class width</translation>
    </message>
    <message>
        <source>Lastwechsel</source>
        <translation>Load reversals</translation>
    </message>
    <message>
        <source>Mittelwert</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Nach Klasse</source>
        <translation>To class</translation>
    </message>
    <message>
        <source>Nummer</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Obergrenze</source>
        <translation>Upper limit</translation>
    </message>
    <message>
        <source>Oberwert</source>
        <translation>Upper value</translation>
    </message>
    <message>
        <source>Untergrenze</source>
        <translation>Lower limit</translation>
    </message>
    <message>
        <source>Unterwert</source>
        <translation>Lower value</translation>
    </message>
    <message>
        <source>Von Klasse</source>
        <translation>From class</translation>
    </message>
    <message>
        <source>Frequenzbewertungen</source>
        <translation>Frequency weightings</translation>
    </message>
    <message>
        <source>Frequenzachse:</source>
        <translation>Frequency axis:</translation>
    </message>
    <message>
        <source>Filterdatei:</source>
        <translation>Filter file:</translation>
    </message>
    <message>
        <source>Faktor:</source>
        <translation>Factor:</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Trend</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>Plot</source>
        <translation>Plot</translation>
    </message>
    <message>
        <source>Projekt Document</source>
        <translation>Project Document</translation>
    </message>
    <message>
        <source>Zielschädigung [%]</source>
        <translation>Target damage [%]</translation>
    </message>
    <message>
        <source>Dateilänge [%]</source>
        <translation>File length [%]</translation>
    </message>
    <message>
        <source>Schäd. Schwelle [%]</source>
        <translation>Damage threshold [%]</translation>
    </message>
    <message>
        <source>Delete-Datei erstellen</source>
        <translation>Create delete file</translation>
    </message>
    <message>
        <source>Zeit-Datei erstellen</source>
        <translation>Create time file</translation>
    </message>
    <message>
        <source>Info erstellen</source>
        <translation>Create info</translation>
    </message>
    <message>
        <source>Schädigungsparameter setzen</source>
        <translation>Set damage parameters</translation>
    </message>
    <message>
        <source>Mittelspannungsempf. (Zug)</source>
        <translation>Mean stress sensitivity (tension)</translation>
    </message>
    <message>
        <source>Mittelspannungsempf. (Druck)</source>
        <translation>Mean stress sensitivity (compression)</translation>
    </message>
    <message>
        <source>Neigung</source>
        <translation>Slope</translation>
    </message>
    <message>
        <source>Vorgabewerte definieren</source>
        <translation>Define target values</translation>
    </message>
    <message>
        <source>Vorgaben für Rekonstruktion</source>
        <translation>Targets for the reconstruction</translation>
    </message>
    <message>
        <source>Schädigungsvorgabe</source>
        <translation>Damage target</translation>
    </message>
    <message>
        <source>Gewichtung</source>
        <translation>Weighting</translation>
    </message>
    <message>
        <source>Unregelmässigkeitsvorgabe</source>
        <translation>Irregularity target</translation>
    </message>
    <message>
        <source>Lastwechselvorgabe</source>
        <translation>Load reversal target</translation>
    </message>
    <message>
        <source>Eingabedate erstellen</source>
        <translation>Create input file</translation>
    </message>
    <message>
        <source>Ergebnisdatei erstellen</source>
        <translation>Create result file</translation>
    </message>
    <message>
        <source>RPC-Response (*.RSP)</source>
        <translation>RPC response (*.RSP)</translation>
    </message>
    <message>
        <source>alle Dateien (*)</source>
        <translation>all files (*)</translation>
    </message>
    <message>
        <source>Erste Spalte konvertieren</source>
        <translation>Convert the first column</translation>
    </message>
    <message>
        <source>Diese Zeilen nennen keinen Dateinamen im Speicherort und werden übergangen:
</source>
        <translation>These lines name no file in the storage location and are skipped:
</translation>
    </message>
    <message>
        <source>Differenziere d</source>
        <translation>Differentiate d</translation>
    </message>
    <message>
        <source>Integriere i</source>
        <translation>Integrate i</translation>
    </message>
    <message>
        <source>Kanal-Nr. #...</source>
        <translation>Channel no. #...</translation>
    </message>
    <message>
        <source>Zähle bei Differenz...</source>
        <translation>Count on difference...</translation>
    </message>
    <message>
        <source>Zeile</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>Spalte</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>Änderungen speichern</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>Die Änderungen sind nicht gespeichert. Verwerfen?</source>
        <translation>The changes are not saved. Discard them?</translation>
    </message>
    <message>
        <source>Bitte einen Wert zwischen 0.01 und 100 eingeben.</source>
        <translation>Please enter a value between 0.01 and 100.</translation>
    </message>
    <message>
        <source>dBase-Ausgabe &amp;hoch</source>
        <translation>dBase output &amp;upright</translation>
    </message>
    <message>
        <source>Excel-Datei (*.xls *.xlsx);;Alle Dateien (*.*)</source>
        <translation>Excel file (*.xls *.xlsx);;All files (*.*)</translation>
    </message>
    <message>
        <source>Vorschläge anzeigen</source>
        <translation>Show suggestions</translation>
    </message>
    <message>
        <source>Kanalselektion für digitale Kanäle</source>
        <translation>Channel selection for digital channels</translation>
    </message>
    <message>
        <source>Konfigurationsdatei  (*.xml);;Alle Dateien (*.*)</source>
        <translation>Configuration file (*.xml);;All files (*.*)</translation>
    </message>
    <message>
        <source>201 - Titel</source>
        <translation>201 - Title</translation>
    </message>
    <message>
        <source>218 - Festigkeitsdaten</source>
        <translation>218 - Strength data</translation>
    </message>
    <message>
        <source>223 - Wöhlerlinien</source>
        <translation>223 - S-N curves</translation>
    </message>
    <message>
        <source>Beanspruchungsart auswählen</source>
        <translation>Choose the loading kind</translation>
    </message>
    <message>
        <source>Typ-Code auswählen</source>
        <translation>Choose the type code</translation>
    </message>
    <message>
        <source>Werkstoffklasse auswählen</source>
        <translation>Choose the material class</translation>
    </message>
    <message>
        <source>1 - Zug / Druck</source>
        <translation>1 - Tension / compression</translation>
    </message>
    <message>
        <source>2 - Biegung</source>
        <translation>2 - Bending</translation>
    </message>
    <message>
        <source>3 - Torsion</source>
        <translation>3 - Torsion</translation>
    </message>
    <message>
        <source>4 - HERTZ'sche Pressung (Getriebe)</source>
        <translation>4 - HERTZ contact pressure (gears)</translation>
    </message>
    <message>
        <source>5 - Zahnfußbiegung (Getriebe)</source>
        <translation>5 - Tooth root bending (gears)</translation>
    </message>
    <message>
        <source>Typ=1: Geradenmodell aus der Literatur</source>
        <translation>Type=1: Straight-line model from the literature</translation>
    </message>
    <message>
        <source>Typ=2: Geradenmodell mit Angabe der Dauerfestigkeit, Ecklastspielzahl, Neigung und Bruchlastspielzahl</source>
        <translation>Type=2: Straight-line model given by endurance limit, knee-point cycles, slope and cycles to failure</translation>
    </message>
    <message>
        <source>Typ=3: Geradenmodell mit Angabe der Dauerfestigkeit, Ecklastspielzahl, Bruchfestigkeit und Bruchlastspielzahl</source>
        <translation>Type=3: Straight-line model given by endurance limit, knee-point cycles, ultimate tensile strength and cycles to failure</translation>
    </message>
    <message>
        <source>Typ=4: Geradenmodell mit Angabe der Neigung, Ecklastspielzahl, Dauerfestigkeit und Bruchfestigkeit</source>
        <translation>Type=4: Straight-line model given by slope, knee-point cycles, endurance limit and ultimate tensile strength</translation>
    </message>
    <message>
        <source>Typ=6: Symmetrisches Modell nach WOLEX</source>
        <translation>Type=6: Symmetric model after WOLEX</translation>
    </message>
    <message>
        <source>Typ=7: Asymmetrisches Modell nach WOLEX</source>
        <translation>Type=7: Asymmetric model after WOLEX</translation>
    </message>
    <message>
        <source>Typ=8: Geradenmodell nach WOLEX</source>
        <translation>Type=8: Straight-line model after WOLEX</translation>
    </message>
    <message>
        <source>Typ=9: Synthetisches Modell nach HÜCK</source>
        <translation>Type=9: Synthetic model after HÜCK</translation>
    </message>
    <message>
        <source>  1 - allgemeiner Baustahl</source>
        <translation>  1 - general structural steel</translation>
    </message>
    <message>
        <source>  6 - höherfeste schweißbare Stähle</source>
        <translation>  6 - high-strength weldable steels</translation>
    </message>
    <message>
        <source>11 - QStE- (Alform) Stähle</source>
        <translation>11 - QStE (Alform) steels</translation>
    </message>
    <message>
        <source>16 - Einsatzstähle</source>
        <translation>16 - case-hardening steels</translation>
    </message>
    <message>
        <source>20 - Vergütungsstähle</source>
        <translation>20 - quenched and tempered steels</translation>
    </message>
    <message>
        <source>31 - Grauguss GG</source>
        <translation>31 - grey cast iron GG</translation>
    </message>
    <message>
        <source>36 - Sphäroguss GGG</source>
        <translation>36 - nodular cast iron GGG</translation>
    </message>
    <message>
        <source>41 - Temperguss GT</source>
        <translation>41 - malleable cast iron GT</translation>
    </message>
    <message>
        <source>46 - Stahlguss GS</source>
        <translation>46 - cast steel GS</translation>
    </message>
    <message>
        <source>61 - Aluminiumknetlegierungen</source>
        <translation>61 - wrought aluminium alloys</translation>
    </message>
    <message>
        <source>62 - Aluminiumgusslegierungen</source>
        <translation>62 - cast aluminium alloys</translation>
    </message>
    <message>
        <source>63 - Magnesiumknetlegierungen</source>
        <translation>63 - wrought magnesium alloys</translation>
    </message>
    <message>
        <source>64 - Magnesiumgusslegierungen</source>
        <translation>64 - cast magnesium alloys</translation>
    </message>
    <message>
        <source>91 - Kunststoffe</source>
        <translation>91 - plastics</translation>
    </message>
    <message>
        <source>Bruchlastspielzahl [N/mm³]</source>
        <translation>Cycles to failure [N/mm³]</translation>
    </message>
    <message>
        <source>BETA, Streckung</source>
        <translation>BETA, stretch</translation>
    </message>
    <message>
        <source>C, mittlere Schwingfestigkeit</source>
        <translation>C, mean fatigue strength</translation>
    </message>
    <message>
        <source>GAMMA, Steilheit</source>
        <translation>GAMMA, steepness</translation>
    </message>
    <message>
        <source>GA, mittlere Lastspielzahl</source>
        <translation>GA, mean cycle number</translation>
    </message>
    <message>
        <source>EPS, Schiefe</source>
        <translation>EPS, skewness</translation>
    </message>
    <message>
        <source>DELTA, Lastspielzahl bei Übergang in die Dauerfestigkeit</source>
        <translation>DELTA, cycle number at the transition to the endurance limit</translation>
    </message>
    <message>
        <source>Achsenabschnitt</source>
        <translation>Intercept</translation>
    </message>
    <message>
        <source>Speichern unter anderem Namen</source>
        <translation>Save under another name</translation>
    </message>
    <message>
        <source>Werkstoff-Dateien (*.kvd)</source>
        <translation>Material files (*.kvd)</translation>
    </message>
    <message>
        <source>Matrixdatei kann nicht geschrieben werden!
</source>
        <translation>The matrix file cannot be written!
</translation>
    </message>
    <message>
        <source>Matrixdatei kann nicht geöffnet werden!
</source>
        <translation>The matrix file cannot be opened!
</translation>
    </message>
    <message>
        <source>Keine gültige Matrixdatei ausgewählt</source>
        <translation>No valid matrix file chosen</translation>
    </message>
    <message>
        <source>Die Matrix %1  kann in
Datei: %2 nicht gefunden werden</source>
        <translation>The matrix %1 cannot be found
in the file: %2</translation>
    </message>
    <message>
        <source>Die Form der ausgewählten Gewichtungsmatrix 
ist nicht korrekt!</source>
        <translation>The shape of the chosen weighting matrix 
is not correct!</translation>
    </message>
    <message>
        <source>Kanal doppelt ausgewählt!
</source>
        <translation>Channel chosen twice!
</translation>
    </message>
    <message>
        <source>Ersatzkräfte Matrix</source>
        <translation>Equivalent forces matrix</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Kanalauswahl-Datei (*.txt);;Alle Dateien (*)</source>
        <translation>Channel selection file (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Kolvar-Dateien (*.krs *.KRS)</source>
        <translation>Kolvar files (*.krs *.KRS)</translation>
    </message>
    <message>
        <source>Schad. Dateien (*.EFA *.efa)</source>
        <translation>Damage files (*.EFA *.efa)</translation>
    </message>
    <message>
        <source>EFA-Datei (*.EFA)</source>
        <translation>EFA file (*.EFA)</translation>
    </message>
    <message>
        <source>Stopp</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Schritt vor</source>
        <translation>Step forward</translation>
    </message>
    <message>
        <source>Schritt zurück</source>
        <translation>Step back</translation>
    </message>
    <message>
        <source>Bereiche definieren</source>
        <translation>Define ranges</translation>
    </message>
    <message>
        <source>Delete-Datei (*.DEL);;Alle Dateien (*.*)</source>
        <translation>Delete file (*.DEL);;All files (*.*)</translation>
    </message>
    <message>
        <source>Frequenzgang (*.frf);;Alle Dateien (*.*)</source>
        <translation>Frequency response (*.frf);;All files (*.*)</translation>
    </message>
    <message>
        <source>Kanalanzahl</source>
        <translation>Number of channels</translation>
    </message>
    <message>
        <source>Funktions-Datei (*.FUN *.fun);;Alle Dateien (*)</source>
        <translation>Function file (*.FUN *.fun);;All files (*)</translation>
    </message>
    <message>
        <source>Ticket erstellen</source>
        <translation>Create ticket</translation>
    </message>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Simple Grapics files (*.sga)</source>
        <translation>Simple Graphics files (*.sga)</translation>
    </message>
    <message>
        <source>Aufgrund der Datenreduktion 
 moeglicher Darstellungsfehler!!!</source>
        <translation>Because of the data reduction 
 the display may be wrong!!!</translation>
    </message>
    <message>
        <source>Spline nicht möglch!</source>
        <translation>Spline not possible!</translation>
    </message>
    <message>
        <source>Google Earth ist nicht installiert!</source>
        <translation>Google Earth is not installed!</translation>
    </message>
    <message>
        <source>Keine Störung (mehr) entdeckt!!</source>
        <translation>No (more) spikes found!!</translation>
    </message>
    <message>
        <source>Datei(en) laden</source>
        <translation>Load file(s)</translation>
    </message>
    <message>
        <source>markierte Datei(en) entfernen</source>
        <translation>Remove the marked file(s)</translation>
    </message>
    <message>
        <source>Arbeitsverz. ermitteln</source>
        <translation>Get working folder</translation>
    </message>
    <message>
        <source>Arbeitsverz. setzen</source>
        <translation>Set working folder</translation>
    </message>
    <message>
        <source>Kein Name für RPC Binärdatei angegeben! </source>
        <translation>No name given for the RPC binary file! </translation>
    </message>
    <message>
        <source>Simulation abgebrochen:
Es wurden nicht alle Kanäle gefunden.</source>
        <translation>Simulation cancelled:
Not all channels were found.</translation>
    </message>
    <message>
        <source>Es wurde kein Drive-Kanal ausgewählt.</source>
        <translation>No drive channel was chosen.</translation>
    </message>
    <message>
        <source>Falsche Kanalanzahl!</source>
        <translation>Wrong number of channels!</translation>
    </message>
    <message>
        <source>Fehler bei der Textdateikonvertierung</source>
        <translation>Error in the text file conversion</translation>
    </message>
    <message>
        <source>Falsche Output-Kanalanzahl</source>
        <translation>Wrong number of output channels</translation>
    </message>
    <message>
        <source>Falsche SPLINE ID</source>
        <translation>Wrong SPLINE ID</translation>
    </message>
    <message>
        <source>Database-Verzeichnis muss im gleichen Verzeichnis wie das Modell sein.</source>
        <translation>The database folder must be in the same folder as the model.</translation>
    </message>
    <message>
        <source>Anzahl der Repeats darf nur 0 oder 1 sein!</source>
        <translation>The number of repeats may only be 0 or 1!</translation>
    </message>
    <message>
        <source>Batchdateien (*.bat)</source>
        <translation>Batch files (*.bat)</translation>
    </message>
    <message>
        <source>Simpackmodell (*.sys)</source>
        <translation>Simpack model (*.sys)</translation>
    </message>
    <message>
        <source>Simpackmodell (*.spck)</source>
        <translation>Simpack model (*.spck)</translation>
    </message>
    <message>
        <source>MotionSolve-Modell (*.xml)</source>
        <translation>MotionSolve model (*.xml)</translation>
    </message>
    <message>
        <source>Adams Modell (*.adm)</source>
        <translation>Adams model (*.adm)</translation>
    </message>
    <message>
        <source>Header-ID</source>
        <translation>Header ID</translation>
    </message>
    <message>
        <source>Headerlänge</source>
        <translation>Header block length</translation>
    </message>
    <message>
        <source>Länge Kanalbeschreibung</source>
        <translation>Channel description length</translation>
    </message>
    <message>
        <source>Anzahl Beschreibungen</source>
        <translation>Number of descriptions</translation>
    </message>
    <message>
        <source>Ursprung</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Allg. Datenformat</source>
        <translation>General data format</translation>
    </message>
    <message>
        <source>Datentyp</source>
        <translation>Data type</translation>
    </message>
    <message>
        <source>Rahmenlänge (Byte)</source>
        <translation>Frame length (bytes)</translation>
    </message>
    <message>
        <source>Anzahl_Messrahmen</source>
        <translation>Number of frames</translation>
    </message>
    <message>
        <source>Versuchstag</source>
        <translation>Test day</translation>
    </message>
    <message>
        <source>Versuchsmonat</source>
        <translation>Test month</translation>
    </message>
    <message>
        <source>Versuchsjahr</source>
        <translation>Test year</translation>
    </message>
    <message>
        <source>Versuchsstunde</source>
        <translation>Test hour</translation>
    </message>
    <message>
        <source>Versuchsminute</source>
        <translation>Test minute</translation>
    </message>
    <message>
        <source>Versuchssekunde</source>
        <translation>Test second</translation>
    </message>
    <message>
        <source>Klassier-Ergebnisse (*.RAI)</source>
        <translation>Counting results (*.RAI)</translation>
    </message>
    <message>
        <source>Projekt Files (*.PRJ)</source>
        <translation>Project files (*.PRJ)</translation>
    </message>
    <message>
        <source>Statistik Files (*.STC)</source>
        <translation>Statistics files (*.STC)</translation>
    </message>
    <message>
        <source>Matrix-Dateien (*.PSD *.TRN)</source>
        <translation>Matrix files (*.PSD *.TRN)</translation>
    </message>
    <message>
        <source>Matrix-Dateien (*.PSD)</source>
        <translation>Matrix files (*.PSD)</translation>
    </message>
    <message>
        <source>Transferfunktionen (*.TRN)</source>
        <translation>Transfer functions (*.TRN)</translation>
    </message>
    <message>
        <source>Ausgewählte Dateien:</source>
        <translation>Selected files:</translation>
    </message>
    <message>
        <source>Datei&amp;name:</source>
        <translation>File &amp;name:</translation>
    </message>
    <message>
        <source>Datei&amp;typ:</source>
        <translation>File &amp;type:</translation>
    </message>
    <message>
        <source> Aussteuerung für jede Datei individuell berechnen</source>
        <translation> Compute the range usage for each file</translation>
    </message>
    <message>
        <source>Zusätzliche Datei parallel einlesen</source>
        <translation>Read an additional file alongside</translation>
    </message>
    <message>
        <source>Anzahl der Header Zeilen:</source>
        <translation>Number of header lines:</translation>
    </message>
    <message>
        <source>Konvertieren von Textdateien</source>
        <translation>Converting text files</translation>
    </message>
    <message>
        <source>Datei auswählen</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>Dateilänge in [sec]</source>
        <translation>File length in [sec]</translation>
    </message>
    <message>
        <source>Ergebnis-Datei:</source>
        <translation>Result file:</translation>
    </message>
    <message>
        <source>Ergebnis-Verzeichnis:</source>
        <translation>Result folder:</translation>
    </message>
    <message>
        <source>Funktions-Datei:</source>
        <translation>Function file:</translation>
    </message>
    <message>
        <source>Funktions-Verzeichnis:</source>
        <translation>Function folder:</translation>
    </message>
    <message>
        <source>&amp;Berechnung starten</source>
        <translation>&amp;Start calculation</translation>
    </message>
    <message>
        <source>Belastungsverhältnis</source>
        <translation>Load ratio</translation>
    </message>
    <message>
        <source>Eingabe erstellen</source>
        <translation>Create input</translation>
    </message>
    <message>
        <source>Schädigungsparam.</source>
        <translation>Damage param.</translation>
    </message>
    <message>
        <source>Schütz mit mod. Haigh</source>
        <translation>Schütz with mod. Haigh</translation>
    </message>
    <message>
        <source>Schütz orig. (Haibach 2. Aufl.)</source>
        <translation>Schütz orig. (Haibach 2nd ed.)</translation>
    </message>
    <message>
        <source>Berechnung der Unregelmässigkeit mittels</source>
        <translation>Irregularity computed by</translation>
    </message>
    <message>
        <source>Ergebnis der Rekonstruktion</source>
        <translation>Result of the reconstruction</translation>
    </message>
    <message>
        <source>Parameter für Rekonstruktion</source>
        <translation>Parameters of the reconstruction</translation>
    </message>
    <message>
        <source>Amplitudenfaktor  auf  Mittelamplitude  von</source>
        <translation>Amplitude factor  on  mean amplitude  of</translation>
    </message>
    <message>
        <source>Amplitudenhysterese in % von max. Amplitude</source>
        <translation>Amplitude hysteresis in % of max. amplitude</translation>
    </message>
    <message>
        <source>Anzahl   der   Maximalamplituden   von</source>
        <translation>Number   of   maximum amplitudes   of</translation>
    </message>
    <message>
        <source>Anzahl der Lastwechsel</source>
        <translation>Number of load cycles</translation>
    </message>
    <message>
        <source>Frequenz von</source>
        <translation>Frequency of</translation>
    </message>
    <message>
        <source>Schädigungswert</source>
        <translation>Damage value</translation>
    </message>
    <message>
        <source>Unregelmässigkeitsfaktor</source>
        <translation>Irregularity factor</translation>
    </message>
    <message>
        <source>Zeitfaktor bzw. Wiederholungsanzahl für Ergebnis</source>
        <translation>Time factor or repetitions of the result</translation>
    </message>
    <message>
        <source>Adams mit ASCII Inputdatei</source>
        <translation>Adams with ASCII input file</translation>
    </message>
    <message>
        <source>Laden</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>RPC Binärdatei verwenden</source>
        <translation>Use RPC binary file</translation>
    </message>
    <message>
        <source> Frequenz </source>
        <translation> Frequency </translation>
    </message>
    <message>
        <source>Anzahl Input Kanäle</source>
        <translation>Number of input channels</translation>
    </message>
    <message>
        <source>Anzahl Input Kanäle:</source>
        <translation>Number of input channels:</translation>
    </message>
    <message>
        <source>Anzahl Output Kanäle</source>
        <translation>Number of output channels</translation>
    </message>
    <message>
        <source>Anzahl Output Kanäle:</source>
        <translation>Number of output channels:</translation>
    </message>
    <message>
        <source>Anzahl der Blöcke:</source>
        <translation>Number of blocks:</translation>
    </message>
    <message>
        <source>Database Verzeichnis</source>
        <translation>Database folder</translation>
    </message>
    <message>
        <source>FFT-Blockgröße</source>
        <translation>FFT block size</translation>
    </message>
    <message>
        <source>Wiederholungen der Blöcke:</source>
        <translation>Repetitions of the blocks:</translation>
    </message>
    <message>
        <source>Hinzufügen &gt;&gt;</source>
        <translation>Add &gt;&gt;</translation>
    </message>
    <message>
        <source>RSP-Dateien</source>
        <translation>RSP files</translation>
    </message>
    <message>
        <source>Projekt Name:</source>
        <translation>Project name:</translation>
    </message>
    <message>
        <source>Dateien hinzufügen / entfernen</source>
        <translation>Add / remove files</translation>
    </message>
    <message>
        <source>hinzufügen</source>
        <translation>add</translation>
    </message>
    <message>
        <source>entfernen</source>
        <translation>remove</translation>
    </message>
    <message>
        <source>alle entfernen</source>
        <translation>remove all</translation>
    </message>
    <message>
        <source>Aktuell</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Y-Achse skalieren</source>
        <translation>Scale Y axis</translation>
    </message>
    <message>
        <source>Leistungsdichtespektrum</source>
        <translation>Power Spectrum Density</translation>
    </message>
    <message>
        <source>Ordner:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Matrixdateien</source>
        <translation>Matrix files</translation>
    </message>
    <message>
        <source>%1: nur die ersten %2 Wertepaare wurden gelesen.</source>
        <translation>%1: only the first %2 value pairs were read.</translation>
    </message>
    <message>
        <source>Die Datei %1 konnte nicht geschrieben werden:
%2</source>
        <translation>The file %1 could not be written:
%2</translation>
    </message>
    <message>
        <source>Iterationsbericht (*.EFA)</source>
        <translation>Iteration report (*.EFA)</translation>
    </message>
    <message>
        <source>%d Werte ohne Bezugswert (0) wurden nicht gezeichnet.</source>
        <translation>%d values without a reference value (0) were not drawn.</translation>
    </message>
    <message>
        <source>Einstellung Klassierung/Schädigungsrechnung</source>
        <translation>Counting / damage calculation settings</translation>
    </message>
    <message>
        <source>Limit für Schädigungsüberwachung</source>
        <translation>Limit of the damage monitoring</translation>
    </message>
    <message>
        <source>Bitte eine Zahl eingeben.</source>
        <translation>Please enter a number.</translation>
    </message>
    <message>
        <source>GPS Kanäle</source>
        <translation>GPS channels</translation>
    </message>
    <message>
        <source>%i Kanäle haben Zielschädigung 0
Berechnung wird abgebrochen!</source>
        <translation>%i channels have the target damage 0
The calculation stops!</translation>
    </message>
    <message>
        <source>Aktuelle Datei:</source>
        <translation>Current file:</translation>
    </message>
    <message>
        <source>Anzahl</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Anzahl Parameter:</source>
        <translation>Number of parameters:</translation>
    </message>
    <message>
        <source>Anzahl der Kanäle</source>
        <translation>Number of channels</translation>
    </message>
    <message>
        <source>Ausgabe als Excel-File</source>
        <translation>Output as Excel file</translation>
    </message>
    <message>
        <source>Ausgabe als Textdatei</source>
        <translation>Output as text file</translation>
    </message>
    <message>
        <source>Datei laden</source>
        <translation>Load file</translation>
    </message>
    <message>
        <source>Dateien vergleichen</source>
        <translation>Compare files</translation>
    </message>
    <message>
        <source>Dateien zum Löschen</source>
        <translation>Files to delete</translation>
    </message>
    <message>
        <source>Dateien zum Löschen:</source>
        <translation>Files to delete:</translation>
    </message>
    <message>
        <source>Die Logdatei enthält keine Version</source>
        <translation>The log file holds no version</translation>
    </message>
    <message>
        <source>Die Zeitdarstellung einzelner Kanäle ist in dieser Version noch nicht verfügbar.</source>
        <translation>The time display of single channels is not available in this version yet.</translation>
    </message>
    <message>
        <source>Die erste Datei des Projekts kann nicht gelesen werden.</source>
        <translation>The first file of the project cannot be read.</translation>
    </message>
    <message>
        <source>Editieren von Frequenzdaten</source>
        <translation>Editing frequency data</translation>
    </message>
    <message>
        <source>Einstellungen für 3D Animation</source>
        <translation>3D animation settings</translation>
    </message>
    <message>
        <source>Einstellungen/Limits</source>
        <translation>Settings/Limits</translation>
    </message>
    <message>
        <source>Es sind maximal 2000 Kanäle für das Abmischungstool zugelassen</source>
        <translation>The mixing tool takes at most 2000 channels</translation>
    </message>
    <message>
        <source>Excel-Datei erstellen</source>
        <translation>Create Excel file</translation>
    </message>
    <message>
        <source>Geben Sie eine ganze Zahl zwischen 1 und 90 ein.</source>
        <translation>Enter a whole number between 1 and 90.</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Höhe:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Kanal:</source>
        <translation>Channel:</translation>
    </message>
    <message>
        <source>Keine Lösung gefunden!
Überprüfen sie die Einstellungen!</source>
        <translation>No solution found!
Check the settings!</translation>
    </message>
    <message>
        <source>Körper Dimensionen</source>
        <translation>Body dimensions</translation>
    </message>
    <message>
        <source>Länge:</source>
        <translation>Length:</translation>
    </message>
    <message>
        <source>Makro hinzufügen</source>
        <translation>Add macro</translation>
    </message>
    <message>
        <source>Matrix-Plot Einstellungen</source>
        <translation>Matrix plot settings</translation>
    </message>
    <message>
        <source>OpenGL ist auf diesem System nicht verfügbar.</source>
        <translation>OpenGL is not available on this system.</translation>
    </message>
    <message>
        <source>Rainflow-Datei (*.RAI);;Verweildauer-Datei  (*.VW*);;Alle Dateien (*.*)</source>
        <translation>Rainflow file (*.RAI);;Time-at-level file  (*.VW*);;All files (*.*)</translation>
    </message>
    <message>
        <source>Schädigungsgrenzen 0.1 - 10 zu eng!
Neue Berechnung ohne Grenzen durchführen?</source>
        <translation>Damage limits 0.1 - 10 too narrow!
Calculate again without limits?</translation>
    </message>
    <message>
        <source>Schädigungsrechnung bei &#13;
jedem Trendeintrag</source>
        <translation>Damage calculation at &#13;
every trend entry</translation>
    </message>
    <message>
        <source>Word-Dokumente (*.doc *.docx);;Alle Dateien (*)</source>
        <translation>Word documents (*.doc *.docx);;All files (*)</translation>
    </message>
    <message>
        <source>Word-Dokumente (*.doc *.docx);;Alle Dateien (*.*)</source>
        <translation>Word documents (*.doc *.docx);;All files (*.*)</translation>
    </message>
    <message>
        <source>von Punkt</source>
        <translation>from point</translation>
    </message>
    <message>
        <source>Übergangsbereich:</source>
        <translation>Transition range:</translation>
    </message>
    <message>
        <source>Überwachungsintervall [min]</source>
        <translation>Monitoring interval [min]</translation>
    </message>
    <message>
        <source>Approximations Datei (*.APX);;Alle Dateien (*.*)</source>
        <translation>Approximation file (*.APX);;All files (*.*)</translation>
    </message>
    <message>
        <source>Kollektiv - Bearbeitung</source>
        <translation>Collective - editing</translation>
    </message>
    <message>
        <source>Bezugsdatei:</source>
        <translation>Reference file:</translation>
    </message>
    <message>
        <source>Schädigungsrechnung &#13;
durchführen</source>
        <translation>Run damage&#13;
calculation</translation>
    </message>
    <message>
        <source>STR-Datei lesen</source>
        <translation>Read STR file</translation>
    </message>
    <message>
        <source>Zeige LOG-Datei</source>
        <translation>Show LOG file</translation>
    </message>
    <message>
        <source>Jeden x-te Zeitdatei sichern</source>
        <translation>Keep every x-th time file</translation>
    </message>
    <message>
        <source>Schad. vom letztem File</source>
        <translation>Damage of last file</translation>
    </message>
    <message>
        <source>Vergleich&#13;
 Referenz/Aktuell</source>
        <translation>Compare&#13;
 reference/current</translation>
    </message>
    <message>
        <source>Prüflaufstatus</source>
        <translation>Test run status</translation>
    </message>
    <message>
        <source>Schädigungrechnung</source>
        <translation>Damage calculation</translation>
    </message>
    <message>
        <source>Pfad</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Unbekannt</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Aktivität</source>
        <translation>Activity</translation>
    </message>
    <message>
        <source>Schad. Zeit</source>
        <translation>Damage time</translation>
    </message>
    <message>
        <source>Filter Charaktakteristik</source>
        <translation>Filter characteristic</translation>
    </message>
    <message>
        <source>Modell</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>RPC Datenformat</source>
        <translation>RPC data format</translation>
    </message>
    <message>
        <source>Remote-Zugriff</source>
        <translation>Remote access</translation>
    </message>
    <message>
        <source>Aufruf</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Modelldatei</source>
        <translation>Model file</translation>
    </message>
    <message>
        <source>Dyn. Bereich +/-</source>
        <translation>Dyn. range +/-</translation>
    </message>
    <message>
        <source>Berechne Inverse</source>
        <translation>Computing the inverse</translation>
    </message>
    <message>
        <source>Berechne Matrizen</source>
        <translation>Computing the matrices</translation>
    </message>
    <message>
        <source>Iteration fertig!</source>
        <translation>Iteration done!</translation>
    </message>
    <message>
        <source>Kopiere nach Remote</source>
        <translation>Copying to remote</translation>
    </message>
    <message>
        <source>Schreibe CSD</source>
        <translation>Writing CSD</translation>
    </message>
    <message>
        <source>Schreibe DSD</source>
        <translation>Writing DSD</translation>
    </message>
    <message>
        <source>Schreibe RSD</source>
        <translation>Writing RSD</translation>
    </message>
    <message>
        <source>Schreibe TRN</source>
        <translation>Writing TRN</translation>
    </message>
    <message>
        <source>Schreibe Expanded</source>
        <translation>Writing expanded</translation>
    </message>
    <message>
        <source>Pfad der Simulation auf dem Server</source>
        <translation>Path of the simulation on the server</translation>
    </message>
    <message>
        <source>Name des Modells auf dem Server</source>
        <translation>Name of the model on the server</translation>
    </message>
    <message>
        <source>Mehrere Lizenzen</source>
        <translation>Several licences</translation>
    </message>
    <message>
        <source>Batchdatei</source>
        <translation>Batch file</translation>
    </message>
    <message>
        <source>Initialisierung</source>
        <translation>Initialisation</translation>
    </message>
    <message>
        <source>Simulationsprogramm</source>
        <translation>Simulation program</translation>
    </message>
    <message>
        <source>ab</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>auf</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>am Ende einfügen</source>
        <translation>Append</translation>
    </message>
    <message>
        <source>einfügen</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>ändern</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Anfangs-E-Modul [N/mm²]</source>
        <translation>Initial Young's modulus [N/mm²]</translation>
    </message>
    <message>
        <source>Anzahl der Wertepaare für den multilinearen Elastizitätsmodul</source>
        <translation>Number of value pairs of the multilinear Young's modulus</translation>
    </message>
    <message>
        <source>Beanspruchungsart</source>
        <translation>Type of loading</translation>
    </message>
    <message>
        <source>Bemerkung, zusätzlicher Text</source>
        <translation>Remark, additional text</translation>
    </message>
    <message>
        <source>Biegung</source>
        <translation>Bending</translation>
    </message>
    <message>
        <source>Brinellhärte</source>
        <translation>Brinell hardness</translation>
    </message>
    <message>
        <source>Bruchdehnung A5 [%]</source>
        <translation>Elongation at fracture A5 [%]</translation>
    </message>
    <message>
        <source>Bruchfestigkeit [N/mm²]</source>
        <translation>Ultimate tensile strength [N/mm²]</translation>
    </message>
    <message>
        <source>Bruchlastspielzahl</source>
        <translation>Cycles to failure</translation>
    </message>
    <message>
        <source>Dauerfestigkeit [N/mm²]</source>
        <translation>Endurance limit [N/mm²]</translation>
    </message>
    <message>
        <source>Dehnung</source>
        <translation>Strain</translation>
    </message>
    <message>
        <source>Druck</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>E-Modul in x-Richtung [N/mm²]</source>
        <translation>Young's modulus in x direction [N/mm²]</translation>
    </message>
    <message>
        <source>E-Modul in y-Richtung [N/mm²]</source>
        <translation>Young's modulus in y direction [N/mm²]</translation>
    </message>
    <message>
        <source>E-Modul in z-Richtung [N/mm²]</source>
        <translation>Young's modulus in z direction [N/mm²]</translation>
    </message>
    <message>
        <source>Exponent der elastischen Dehnungswöhlerlinie b</source>
        <translation>Fatigue strength exponent b (elastic strain-life curve)</translation>
    </message>
    <message>
        <source>Exponent der plastischen Dehnungswöhlerlinie c</source>
        <translation>Fatigue ductility exponent c (plastic strain-life curve)</translation>
    </message>
    <message>
        <source>Formzahl</source>
        <translation>Stress concentration factor</translation>
    </message>
    <message>
        <source>Kennzahl der Werkstoffklasse</source>
        <translation>Material class code</translation>
    </message>
    <message>
        <source>Nachweis der Quelle, zusätzlicher Text</source>
        <translation>Reference of the source, additional text</translation>
    </message>
    <message>
        <source>Name der Ursprungsdatei</source>
        <translation>Name of the source file</translation>
    </message>
    <message>
        <source>Neigung der Wöhlerlinie</source>
        <translation>Slope of the S-N curve</translation>
    </message>
    <message>
        <source>Oberflächenrauhigkeit [µm]</source>
        <translation>Surface roughness [µm]</translation>
    </message>
    <message>
        <source>Probenbeschreibung</source>
        <translation>Specimen description</translation>
    </message>
    <message>
        <source>Probendicke [mm]</source>
        <translation>Specimen thickness [mm]</translation>
    </message>
    <message>
        <source>Probentemperatur [°C]</source>
        <translation>Specimen temperature [°C]</translation>
    </message>
    <message>
        <source>Probentemperatur [°Celsius]</source>
        <translation>Specimen temperature [°Celsius]</translation>
    </message>
    <message>
        <source>Punkt</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>Querdehnzahl [-]</source>
        <translation>Poisson's ratio [-]</translation>
    </message>
    <message>
        <source>Referenztemperatur [°C]</source>
        <translation>Reference temperature [°C]</translation>
    </message>
    <message>
        <source>Relativer Spannungsgradient</source>
        <translation>Relative stress gradient</translation>
    </message>
    <message>
        <source>SNGG, Neigung</source>
        <translation>SNGG, slope</translation>
    </message>
    <message>
        <source>Schubmodul [N/mm²]</source>
        <translation>Shear modulus [N/mm²]</translation>
    </message>
    <message>
        <source>Schwellfestigkeit [N/mm²]</source>
        <translation>Pulsating fatigue strength [N/mm²]</translation>
    </message>
    <message>
        <source>Spannung</source>
        <translation>Stress</translation>
    </message>
    <message>
        <source>Spannungsverhältnis R</source>
        <translation>Stress ratio R</translation>
    </message>
    <message>
        <source>Speicherdatum</source>
        <translation>Date saved</translation>
    </message>
    <message>
        <source>Speicheruhrzeit</source>
        <translation>Time saved</translation>
    </message>
    <message>
        <source>Streckgrenze (0,2%-Dehngrenze) [N/mm²]</source>
        <translation>Yield strength (0.2% proof stress) [N/mm²]</translation>
    </message>
    <message>
        <source>Streckgrenze bei einachsiger Beanspruchung [N/mm²]</source>
        <translation>Yield strength under uniaxial loading [N/mm²]</translation>
    </message>
    <message>
        <source>Streumaß T</source>
        <translation>Scatter range T</translation>
    </message>
    <message>
        <source>Tangenten-E-Modul nach der Streckgrenze [N/mm²]</source>
        <translation>Tangent modulus beyond the yield strength [N/mm²]</translation>
    </message>
    <message>
        <source>Torsion</source>
        <translation>Torsion</translation>
    </message>
    <message>
        <source>Typ-Code des Wöhlerlineinmodells</source>
        <translation>Type code of the S-N curve model</translation>
    </message>
    <message>
        <source>Verfestigungsexponent [-]</source>
        <translation>Strain hardening exponent [-]</translation>
    </message>
    <message>
        <source>Verfestigungskoeffizient [-]</source>
        <translation>Strength coefficient [-]</translation>
    </message>
    <message>
        <source>Vielfaches von s der gewünschten Wahrscheinlichkeiten</source>
        <translation>Multiple of s for the required probabilities</translation>
    </message>
    <message>
        <source>Wechselfestigkeit [N/mm²]</source>
        <translation>Fully reversed fatigue strength [N/mm²]</translation>
    </message>
    <message>
        <source>Werkstoffbezeichnung</source>
        <translation>Material designation</translation>
    </message>
    <message>
        <source>ZND, Ecklastspielzahl</source>
        <translation>ZND, knee point cycles</translation>
    </message>
    <message>
        <source>Zug</source>
        <translation>Tension</translation>
    </message>
    <message>
        <source>lineare statische Daten</source>
        <translation>linear static data</translation>
    </message>
    <message>
        <source>lineare zyklische Daten</source>
        <translation>linear cyclic data</translation>
    </message>
    <message>
        <source>logarithmische Standardabweichung s</source>
        <translation>logarithmic standard deviation s</translation>
    </message>
    <message>
        <source>spezifische Masse [kg/mm³]</source>
        <translation>Density [kg/mm³]</translation>
    </message>
    <message>
        <source>thermischer Ausdehnungskoeffizient [1/K]</source>
        <translation>Coefficient of thermal expansion [1/K]</translation>
    </message>
    <message>
        <source>zusätzlicher Text (Probenbeschreibung)</source>
        <translation>additional text (specimen description)</translation>
    </message>
    <message>
        <source>zusätzlicher Text</source>
        <translation>additional text</translation>
    </message>
    <message>
        <source>zyklischer Duktilitätskoeffizient</source>
        <translation>cyclic fatigue ductility coefficient</translation>
    </message>
    <message>
        <source>zyklischer Schwingfestigkeitskoeffizient</source>
        <translation>cyclic fatigue strength coefficient</translation>
    </message>
    <message>
        <source>zyklischer Verfestigungsexponent n'</source>
        <translation>cyclic strain hardening exponent n'</translation>
    </message>
    <message>
        <source>zyklischer Verfestigungskoeffizient K' (entspricht Spannung bei Dehnung 100%)</source>
        <translation>cyclic strength coefficient K' (stress at 100% strain)</translation>
    </message>
    <message>
        <source>Überlebenswahrscheinlichkeit [%]</source>
        <translation>Probability of survival [%]</translation>
    </message>
    <message>
        <source>Überlebenswahrscheinlichlkeit der dynamischen Festigkeitswerte [%]</source>
        <translation>Probability of survival of the fatigue strength values [%]</translation>
    </message>
    <message>
        <source>Überschrift (VARNO/FEST-FILE)</source>
        <translation>Heading (VARNO/FEST file)</translation>
    </message>
    <message>
        <source>Überschrift</source>
        <translation>Heading</translation>
    </message>
    <message>
        <source>F - Allgemein</source>
        <translation>Strength - General</translation>
    </message>
    <message>
        <source>F - E-Modul (nichtlinear)</source>
        <translation>Strength - Young's modulus (nonlinear)</translation>
    </message>
    <message>
        <source>F - E-Modul</source>
        <translation>Strength - Young's modulus</translation>
    </message>
    <message>
        <source>F - Werte</source>
        <translation>Strength - Values</translation>
    </message>
    <message>
        <source>F - zyklisch-stabilisiert</source>
        <translation>Strength - Cyclically stabilised</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>W - Allgemein</source>
        <translation>S-N curves - General</translation>
    </message>
    <message>
        <source>W - Daten</source>
        <translation>S-N curves - Data</translation>
    </message>
    <message>
        <source>Summe(|RR|):Summe(|Dehn|)</source>
        <translation>Sum(|RR|):Sum(|Strain|)</translation>
    </message>
    <message>
        <source>max(RR-Dehn)</source>
        <translation>max(RR-Strain)</translation>
    </message>
    <message>
        <source>Konditionierungszahl</source>
        <translation>Condition number</translation>
    </message>
    <message>
        <source>Konditionierungszahl Diag.</source>
        <translation>Condition number (diagonal)</translation>
    </message>
    <message>
        <source>Keine Dateien gefunden</source>
        <translation>No files found</translation>
    </message>
    <message>
        <source>Makrodateien (*.mac)</source>
        <translation>Macro files (*.mac)</translation>
    </message>
    <message>
        <source>Headerzeilen</source>
        <translation>Header lines</translation>
    </message>
    <message>
        <source>Abtastfrequenz</source>
        <translation>Sampling frequency</translation>
    </message>
    <message>
        <source>Information zur Textdatei</source>
        <translation>Text file information</translation>
    </message>
    <message>
        <source>Ausgabeformat</source>
        <translation>Output format</translation>
    </message>
    <message>
        <source>RPC-Daten</source>
        <translation>RPC data</translation>
    </message>
    <message>
        <source>Luran-Daten</source>
        <translation>LURAN data</translation>
    </message>
    <message>
        <source>KNr.</source>
        <translation>Ch.</translation>
    </message>
    <message>
        <source>Die Eingabedatei kann nicht geöffnet werden.</source>
        <translation>The input file cannot be opened.</translation>
    </message>
</context>
<context>
    <name>strings</name>
    <message>
        <source>Freier Speicherplatz zu wenig
Befehl wird nicht durchgeführt!</source>
        <comment>145</comment>
        <translation>Not enough free disk space
The command is not carried out!</translation>
    </message>
    <message>
        <source>
Diese Datei hat eine falsche Klassenanzahl !!</source>
        <comment>292</comment>
        <translation>
This file has a wrong number of classes !!</translation>
    </message>
    <message>
        <source>
Diese Datei ist nicht vom gleichem Typ!!</source>
        <comment>293</comment>
        <translation>
This file is not of the same type!!</translation>
    </message>
    <message>
        <source>Datei %s kann nicht geöffnet werden!</source>
        <comment>302</comment>
        <translation>File %s cannot be opened!</translation>
    </message>
    <message>
        <source>Das Arbeitsverzeichnis ist nicht beschreibbar!!!
</source>
        <comment>332</comment>
        <translation>The working folder is not writable!!!
</translation>
    </message>
    <message>
        <source>Error beim Öffnen der Eingabe - Datei: </source>
        <comment>1609</comment>
        <translation>Error opening the input file: </translation>
    </message>
    <message>
        <source>Error beim Öffnen der Ausgabe - Datei: </source>
        <comment>1610</comment>
        <translation>Error opening the output file: </translation>
    </message>
    <message>
        <source>Es ist keine 2 dim. Klassierdatei!</source>
        <comment>1619</comment>
        <translation>This is no 2-dim. counting file!</translation>
    </message>
    <message>
        <source>Rainflowklassierung fehlgeschlagen!</source>
        <comment>1645</comment>
        <translation>Rainflow counting failed!</translation>
    </message>
    <message>
        <source>Werte</source>
        <comment>4049</comment>
        <translation>Values</translation>
    </message>
    <message>
        <source>Es kann nur eine Datei ausgewählt werden</source>
        <comment>4119</comment>
        <translation>Only one file can be chosen</translation>
    </message>
    <message>
        <source>Scriptfile kann nicht anlegt werden!</source>
        <comment>4138</comment>
        <translation>The script file cannot be created!</translation>
    </message>
    <message>
        <source>Schreibe Datenbank</source>
        <comment>4199</comment>
        <translation>Writing the database</translation>
    </message>
    <message>
        <source>Kanäle haben unterschiedliche Abtastrate!
Datenkonvertierung liefert ev. falsche Ergebnisse.</source>
        <comment>4234</comment>
        <translation>Channels have different sample rates!
The data conversion may give wrong results.</translation>
    </message>
    <message>
        <source>Lese Projekdateien</source>
        <comment>4238</comment>
        <translation>Reading the project files</translation>
    </message>
    <message>
        <source>Information!
Zur Änderung der Sprache wird %1 geschlossen!</source>
        <comment>4251</comment>
        <translation>Information!
KOLVAR-Lab will close to change the language!</translation>
    </message>
    <message>
        <source>Time</source>
        <comment>33330</comment>
        <translation>Time</translation>
    </message>
    <message>
        <source>Berechne</source>
        <comment>33331</comment>
        <translation>Calculating</translation>
    </message>
    <message>
        <source>Modified</source>
        <comment>33332</comment>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Indicator</source>
        <comment>33333</comment>
        <translation>Indicator</translation>
    </message>
    <message>
        <source>Berechnung läuft...</source>
        <comment>35397</comment>
        <translation>Calculating...</translation>
    </message>
    <message>
        <source>Input-Datei:</source>
        <comment>35398</comment>
        <translation>Input file:</translation>
    </message>
    <message>
        <source>Überprüfe Eingabedateien...</source>
        <comment>35399</comment>
        <translation>Checking input files...</translation>
    </message>
    <message>
        <source>Fehler! </source>
        <comment>35401</comment>
        <translation>Error! </translation>
    </message>
    <message>
        <source>: konnte Datei nicht öffnen !!</source>
        <comment>35402</comment>
        <translation>: could not open the file !!</translation>
    </message>
    <message>
        <source>: Fehler beim Lesen der Datei</source>
        <comment>35403</comment>
        <translation>: error reading the file</translation>
    </message>
    <message>
        <source>: 
 Dies ist kein Projektfile !!</source>
        <comment>35404</comment>
        <translation>: 
 This is not a project file !!</translation>
    </message>
    <message>
        <source>Ungültiges Zeichen im Kanaleingabefeld</source>
        <comment>35405</comment>
        <translation>Invalid character in the channel field</translation>
    </message>
    <message>
        <source>Ungültige Kanalauswahl !
Gültige Kanäle: 1- </source>
        <comment>35406</comment>
        <translation>Invalid channel selection !
Valid channels: 1- </translation>
    </message>
    <message>
        <source>Falsches Zeichen im Start/Ende - Feld</source>
        <comment>35407</comment>
        <translation>Wrong character in the start/end field</translation>
    </message>
    <message>
        <source>Output-Datei:</source>
        <comment>35408</comment>
        <translation>Output file:</translation>
    </message>
    <message>
        <source>Achtung</source>
        <comment>35411</comment>
        <translation>Attention</translation>
    </message>
    <message>
        <source>
 ...existieren bereits !! 
 Überschreiben ?</source>
        <comment>35412</comment>
        <translation>
 ...exist already !! 
 Overwrite ?</translation>
    </message>
    <message>
        <source>: 
 Diese Datei befindet sich bereits in der Projektdatei</source>
        <comment>35414</comment>
        <translation>: 
 This file is already in the project file</translation>
    </message>
    <message>
        <source>Projekt ändern</source>
        <comment>35415</comment>
        <translation>Change project</translation>
    </message>
    <message>
        <source>:
Diese Projektdatei existiert bereits ! 
 Überschreiben ?</source>
        <comment>35417</comment>
        <translation>:
This project file exists already ! 
 Overwrite ?</translation>
    </message>
    <message>
        <source>Es muss mindestens eine Datei auswäht werden!</source>
        <comment>35418</comment>
        <translation>At least one file must be chosen!</translation>
    </message>
    <message>
        <source>Kein Verzeichnis- oder Laufwerkwechsel mehr möglich !!

Alle Eingabedateien müssen in EINEM Verzeichnis stehen !</source>
        <comment>35419</comment>
        <translation>The folder or drive can no longer be changed !!

All input files must lie in ONE folder !</translation>
    </message>
    <message>
        <source>
Kollektiv-Datei konnte nicht geöffnet werden !
</source>
        <comment>35427</comment>
        <translation>
The load spectrum file could not be opened !
</translation>
    </message>
    <message>
        <source>:
Falscher Dateiname (mind. 4 Zeichen) !</source>
        <comment>35432</comment>
        <translation>:
Wrong file name (at least 4 characters) !</translation>
    </message>
    <message>
        <source>Abbruch der Verarbeitung ?</source>
        <comment>35460</comment>
        <translation>Cancel the processing ?</translation>
    </message>
    <message>
        <source>
Diese Datei hat eine falsche Kanalanzahl !!</source>
        <comment>35462</comment>
        <translation>
This file has a wrong number of channels !!</translation>
    </message>
    <message>
        <source>Power Spectrum</source>
        <comment>35471</comment>
        <translation>Power Spectrum</translation>
    </message>
    <message>
        <source>Power Spectrum Density</source>
        <comment>35472</comment>
        <translation>Power Spectrum Density</translation>
    </message>
    <message>
        <source>Amplituden Spectrum</source>
        <comment>35473</comment>
        <translation>Amplitude Spectrum</translation>
    </message>
    <message>
        <source>Amplituden Spectrum Density</source>
        <comment>35474</comment>
        <translation>Amplitude Spectrum Density</translation>
    </message>
    <message>
        <source>INFORMATION</source>
        <comment>35478</comment>
        <translation>INFORMATION</translation>
    </message>
    <message>
        <source>Filegröße beträgt 0 Bytes!!!</source>
        <comment>35484</comment>
        <translation>The file size is 0 bytes!!!</translation>
    </message>
    <message>
        <source>SORRY!!
 1.dim. Klassierungen können nicht grapfisch dargestellt werden!
 Verwenden Sie bitte die Textausgabefiles</source>
        <comment>35492</comment>
        <translation>SORRY!!
 1-dim. countings cannot be shown as graphics!
 Please use the text output files</translation>
    </message>
    <message>
        <source>Suche Extremwerte</source>
        <comment>35522</comment>
        <translation>Finding extremes</translation>
    </message>
    <message>
        <source>Suche Minimum</source>
        <comment>35534</comment>
        <translation>Finding the minimum</translation>
    </message>
    <message>
        <source>Bearbeiten der Datei</source>
        <comment>35577</comment>
        <translation>Processing the file</translation>
    </message>
    <message>
        <source>Berechne Kombinationen</source>
        <comment>35585</comment>
        <translation>Calculating combinations</translation>
    </message>
    <message>
        <source>Help Datei nicht gefunden
Bitte überprüfen Sie die Registrierung und die Installation!</source>
        <comment>35600</comment>
        <translation>Help file not found
Please check the registration and the installation!</translation>
    </message>
    <message>
        <source>Konnte Datei nicht öffnen</source>
        <comment>35602</comment>
        <translation>Could not open the file</translation>
    </message>
    <message>
        <source>Das Dateiformat ist unbekannt!</source>
        <comment>35619</comment>
        <translation>The file format is unknown!</translation>
    </message>
    <message>
        <source>
Zugriff verweigert: Datei in Verwendung!</source>
        <comment>35631</comment>
        <translation>
Access denied: file in use!</translation>
    </message>
    <message>
        <source>
Datei nicht gefunden!</source>
        <comment>35632</comment>
        <translation>
File not found!</translation>
    </message>
    <message>
        <source>
falscher Pfad!</source>
        <comment>35633</comment>
        <translation>
Wrong path!</translation>
    </message>
    <message>
        <source>
zu viele Dateien geöffnet!</source>
        <comment>35634</comment>
        <translation>
Too many open files!</translation>
    </message>
    <message>
        <source>
Zugriff verweigert!</source>
        <comment>35635</comment>
        <translation>
Access denied!</translation>
    </message>
    <message>
        <source>
Hardware-I/O Fehler!</source>
        <comment>35636</comment>
        <translation>
Hardware I/O error!</translation>
    </message>
    <message>
        <source>
Festplatte voll!</source>
        <comment>35637</comment>
        <translation>
Disk full!</translation>
    </message>
    <message>
        <source>
Dateiende erreicht!</source>
        <comment>35638</comment>
        <translation>
End of file reached!</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der Konfigurationsdatei: </source>
        <comment>35655</comment>
        <translation>Error reading the configuration file: </translation>
    </message>
    <message>
        <source>Konfigurationsdatei-Fehler</source>
        <comment>35656</comment>
        <translation>Configuration file error</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben der Konfigurationsdatei</source>
        <comment>35663</comment>
        <translation>Error writing the configuration file</translation>
    </message>
    <message>
        <source>Altes Projekt %s überschreiben?</source>
        <comment>35762</comment>
        <translation>Overwrite the old project %s?</translation>
    </message>
    <message>
        <source>Kanalanzahl Projekt und Datei sind unterschiedlich
 Projekt kann nicht geladen werden!</source>
        <comment>35813</comment>
        <translation>The project and the file have different numbers of channels
 The project cannot be loaded!</translation>
    </message>
    <message>
        <source>Diese Dateien des Projekts wurden nicht gefunden; sie bleiben im Projekt, werden aber nicht ausgewertet:</source>
        <comment>35920</comment>
        <translation>These files of the project were not found; they stay in the project but are not evaluated:</translation>
    </message>
    <message>
        <source>Diese Dateien können nicht gelesen werden und bleiben bei dieser Auswertung außen vor:</source>
        <comment>35921</comment>
        <translation>These files cannot be read and sit out this evaluation:</translation>
    </message>
    <message>
        <source>Die Statistik konnte nicht in den Header von %s geschrieben werden; sie steht nur in den Ergebnisdateien.</source>
        <comment>35922</comment>
        <translation>The statistics could not be written into the header of %s; they are in the result files only.</translation>
    </message>
    <message>
        <source>Die Excel-Datei %s konnte nicht geschrieben werden:
%s</source>
        <comment>35923</comment>
        <translation>The Excel file %s could not be written:
%s</translation>
    </message>
    <message>
        <source>Diese Klassierergebnisse enthalten keine Zeitdaten; Statistik und Verweildauer werden für sie nicht berechnet:</source>
        <comment>35924</comment>
        <translation>These counting results hold no time data; statistics and time at level are not computed for them:</translation>
    </message>
    <message>
        <source>Diese Klassierergebnisse sind keine Rainflow-Matrizen mit der Klassenanzahl des Projekts und werden nicht aufsummiert:</source>
        <comment>35925</comment>
        <translation>These counting results are no rainflow matrices with the project's number of classes and are not summed:</translation>
    </message>
    <message>
        <source>: Dateiformat %d ist in dieser Programmversion nicht verfügbar</source>
        <comment>39001</comment>
        <translation>: file format %d is not available in this version of the program</translation>
    </message>
    <message>
        <source>  Von  </source>
        <comment>1556</comment>
        <translation>  From  </translation>
    </message>
    <message>
        <source>  Bis  </source>
        <comment>1557</comment>
        <translation>  To  </translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <comment>1560</comment>
        <translation>Name</translation>
    </message>
    <message>
        <source>Wert</source>
        <comment>1561</comment>
        <translation>Value</translation>
    </message>
    <message>
        <source>Minimum</source>
        <comment>1562</comment>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <comment>1563</comment>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <comment>1565</comment>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>Editor</source>
        <comment>1566</comment>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Formel</source>
        <comment>1567</comment>
        <translation>Formula</translation>
    </message>
    <message>
        <source>Klassenbreite</source>
        <comment>1618</comment>
        <translation>Class width</translation>
    </message>
    <message>
        <source>DEL LW</source>
        <comment>1652</comment>
        <translation>DEL cycles</translation>
    </message>
    <message>
        <source>Funktion</source>
        <comment>4037</comment>
        <translation>Function</translation>
    </message>
    <message>
        <source>DC Offset</source>
        <comment>4038</comment>
        <translation>DC offset</translation>
    </message>
    <message>
        <source>Start Fr.</source>
        <comment>4039</comment>
        <translation>Start fr.</translation>
    </message>
    <message>
        <source>End Fr.</source>
        <comment>4040</comment>
        <translation>End fr.</translation>
    </message>
    <message>
        <source>Phase</source>
        <comment>4041</comment>
        <translation>Phase</translation>
    </message>
    <message>
        <source>Sweep</source>
        <comment>4042</comment>
        <translation>Sweep</translation>
    </message>
    <message>
        <source>Typ</source>
        <comment>4043</comment>
        <translation>Type</translation>
    </message>
    <message>
        <source>Plot</source>
        <comment>4045</comment>
        <translation>Plot</translation>
    </message>
    <message>
        <source>Min</source>
        <comment>4046</comment>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <comment>4047</comment>
        <translation>Max</translation>
    </message>
    <message>
        <source>Anz. Messp.</source>
        <comment>4108</comment>
        <translation>No. of samples</translation>
    </message>
    <message>
        <source>Frequenz</source>
        <comment>4200</comment>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Real</source>
        <comment>4202</comment>
        <translation>Real</translation>
    </message>
    <message>
        <source>Imaginär</source>
        <comment>4203</comment>
        <translation>Imaginary</translation>
    </message>
    <message>
        <source>Alte Abtastrate:</source>
        <comment>4229</comment>
        <translation>Old sampling rate:</translation>
    </message>
    <message>
        <source>Neue Abtastrate:</source>
        <comment>4230</comment>
        <translation>New sampling rate:</translation>
    </message>
    <message>
        <source>Hysterse [%]</source>
        <comment>4247</comment>
        <translation>Hysteresis [%]</translation>
    </message>
    <message>
        <source>Einheit</source>
        <comment>35628</comment>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Kanal</source>
        <comment>35683</comment>
        <translation>Channel</translation>
    </message>
    <message>
        <source>KNr.</source>
        <comment>35700</comment>
        <translation>Ch.</translation>
    </message>
    <message>
        <source>Kanalbezeichnung</source>
        <comment>35702</comment>
        <translation>Channel name</translation>
    </message>
    <message>
        <source>Dyn. Bereich +/-</source>
        <comment>35703</comment>
        <translation>Dyn. range +/-</translation>
    </message>
    <message>
        <source>Auswahl</source>
        <comment>35705</comment>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Nr.</source>
        <comment>35706</comment>
        <translation>No.</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <comment>35707</comment>
        <translation>File name</translation>
    </message>
    <message>
        <source>Faktor</source>
        <comment>35708</comment>
        <translation>Factor</translation>
    </message>
    <message>
        <source>Beginn</source>
        <comment>35709</comment>
        <translation>Start</translation>
    </message>
    <message>
        <source>Ende</source>
        <comment>35710</comment>
        <translation>End</translation>
    </message>
    <message>
        <source>Untergrenze [TE]</source>
        <comment>35712</comment>
        <translation>Lower limit [EU]</translation>
    </message>
    <message>
        <source>Obergrenze [TE]</source>
        <comment>35713</comment>
        <translation>Upper limit [EU]</translation>
    </message>
    <message>
        <source>tg Druck</source>
        <comment>35714</comment>
        <translation>tg compression</translation>
    </message>
    <message>
        <source>tg Zug</source>
        <comment>35715</comment>
        <translation>tg tension</translation>
    </message>
    <message>
        <source>SigmaM</source>
        <comment>35716</comment>
        <translation>SigmaM</translation>
    </message>
    <message>
        <source>DLW</source>
        <comment>35717</comment>
        <translation>Endur. cycles</translation>
    </message>
    <message>
        <source>SigmaD</source>
        <comment>35718</comment>
        <translation>SigmaD</translation>
    </message>
    <message>
        <source>k</source>
        <comment>35719</comment>
        <translation>k</translation>
    </message>
    <message>
        <source>Verwendet</source>
        <comment>35737</comment>
        <translation>Used</translation>
    </message>
    <message>
        <source>Max. Steigung/sec</source>
        <comment>35761</comment>
        <translation>Max. slope/sec</translation>
    </message>
    <message>
        <source>k'</source>
        <comment>35818</comment>
        <translation>k'</translation>
    </message>
    <message>
        <source>Derzeit ist kein Messwert ausgewählt.</source>
        <comment>35612</comment>
        <translation>No value is selected.</translation>
    </message>
    <message>
        <source>Block</source>
        <comment>35621</comment>
        <translation>Block</translation>
    </message>
    <message>
        <source>Punkt</source>
        <comment>35622</comment>
        <translation>Point</translation>
    </message>
    <message>
        <source>Achtung verschobene Punkte werden in Originaldatei(en) gespeichert!!
Sollen Datei(en) gesichert werden (_BCK.*)</source>
        <comment>144</comment>
        <translation>Caution: moved points are stored in the original file(s)!!
Back the file(s) up (_BCK.*)?</translation>
    </message>
    <message>
        <source>Es muß mindestens EIN Kanal gewählt werden!</source>
        <comment>291</comment>
        <translation>At least ONE channel must be chosen!</translation>
    </message>
    <message>
        <source>Datenfile oder Referenzfile hat Länge 0 sec.</source>
        <comment>296</comment>
        <translation>The data file or the reference file is 0 s long.</translation>
    </message>
    <message>
        <source>Der Vertrauensbereich darf nur Werte größer 0 und kleiner 100 annehmen.</source>
        <comment>299</comment>
        <translation>The confidence range takes only values above 0 and below 100.</translation>
    </message>
    <message>
        <source>Datenpunkteanzahl zu niedrig!!
Korrektur wird vorgenommen!</source>
        <comment>300</comment>
        <translation>Too few data points!!
The number is corrected!</translation>
    </message>
    <message>
        <source>Kein Schlüsselwort in der Datei vorhanden</source>
        <comment>304</comment>
        <translation>The file holds no keyword</translation>
    </message>
    <message>
        <source>Achtung Fehler in der Eingabe</source>
        <comment>1572</comment>
        <translation>Caution: error in the input</translation>
    </message>
    <message>
        <source>Es muß genau ein Kanal ausgewählt werden!</source>
        <comment>1573</comment>
        <translation>Exactly one channel must be chosen!</translation>
    </message>
    <message>
        <source>Klassenanzahl zu groß</source>
        <comment>4114</comment>
        <translation>Too many classes</translation>
    </message>
    <message>
        <source>Es muß genau ein Kanal ausgewählt werden!</source>
        <comment>4121</comment>
        <translation>Exactly one channel must be chosen!</translation>
    </message>
    <message>
        <source>Klassenanzahl zu gross!</source>
        <comment>4128</comment>
        <translation>Too many classes!</translation>
    </message>
    <message>
        <source>Offset im Header anpassen?</source>
        <comment>4148</comment>
        <translation>Adjust the offset in the header?</translation>
    </message>
    <message>
        <source>Falsche Header Vorlage!!!
Zu wenig Kanäle vorhanden!</source>
        <comment>4222</comment>
        <translation>Wrong header template!!!
Too few channels!</translation>
    </message>
    <message>
        <source>Kanäle haben unterschiedliche Messbereiche!
Bearbeitung ist nicht möglich!</source>
        <comment>4232</comment>
        <translation>The channels have different ranges!
They cannot be processed!</translation>
    </message>
    <message>
        <source>Datei kann nicht geschrieben werden!
Scheibschutz?</source>
        <comment>4235</comment>
        <translation>The file cannot be written!
Write-protected?</translation>
    </message>
    <message>
        <source>Zuwenig Hauptspeicher vorhanden!
Berechnung wird abgebrochen!</source>
        <comment>4237</comment>
        <translation>Not enough memory!
The calculation is stopped!</translation>
    </message>
    <message>
        <source>Die Hysterese muss &gt; 1% sein!!</source>
        <comment>4248</comment>
        <translation>The hysteresis must be &gt; 1%!!</translation>
    </message>
    <message>
        <source>Sie haben keinen Namen für die Ausgabedatei angegeben !</source>
        <comment>35410</comment>
        <translation>You have given no name for the output file!</translation>
    </message>
    <message>
        <source>Eingabewert ist nicht korrekt !</source>
        <comment>35420</comment>
        <translation>The value entered is not correct!</translation>
    </message>
    <message>
        <source>Die maximale Zyklenanzahl (MAX_CYCLES) wurde überschritten !</source>
        <comment>35424</comment>
        <translation>The maximum number of cycles (MAX_CYCLES) was exceeded!</translation>
    </message>
    <message>
        <source>Formel wurde geladen</source>
        <comment>35441</comment>
        <translation>Formula loaded</translation>
    </message>
    <message>
        <source>Falsches Zeichen in der Formeldatei !</source>
        <comment>35442</comment>
        <translation>Wrong character in the formula file!</translation>
    </message>
    <message>
        <source>Keine *.RAI Datei zur Kollektiv - Verarbeitung gefunden !!</source>
        <comment>35452</comment>
        <translation>No *.RAI file found for the load spectrum processing!!</translation>
    </message>
    <message>
        <source>Error beim Reduktionsfaktor !!</source>
        <comment>35457</comment>
        <translation>Error in the reduction factor!!</translation>
    </message>
    <message>
        <source>Es muß mindestens 1 Kanal selektiert werden,
um eine Skalierung einstellen zu können !</source>
        <comment>35459</comment>
        <translation>At least 1 channel must be selected
to set a scale!</translation>
    </message>
    <message>
        <source>zuwenig Speicher um Aktion durchzuführen</source>
        <comment>35461</comment>
        <translation>Not enough memory to carry out the action</translation>
    </message>
    <message>
        <source>SORRY!!!
Änderungen dieses Dateityps werden nicht unterstützt</source>
        <comment>35479</comment>
        <translation>SORRY!!!
Changes to this file type are not supported</translation>
    </message>
    <message>
        <source>Wollen Sie wirklich alle Header vereinheitlichen u. überschreiben?</source>
        <comment>35489</comment>
        <translation>Do you really want to make all headers the same and overwrite them?</translation>
    </message>
    <message>
        <source>Angegebene Datei konnte nicht geöffnet werden!</source>
        <comment>35590</comment>
        <translation>The given file could not be opened!</translation>
    </message>
    <message>
        <source>Der angegebene Parameter kann nicht ausgewertet werden!</source>
        <comment>35591</comment>
        <translation>The given parameter cannot be evaluated!</translation>
    </message>
    <message>
        <source>Keine Daten vorhanden</source>
        <comment>35601</comment>
        <translation>No data</translation>
    </message>
    <message>
        <source>INFO:
Zeile muss mit CR-LF abgeschlossen sein!
Die maximale Zeilenlänge beträgt 6000 Zeichen!</source>
        <comment>35607</comment>
        <translation>INFO:
A line must end with CR-LF!
The longest line is 6000 characters!</translation>
    </message>
    <message>
        <source>Datei bereits in Liste vorhanden</source>
        <comment>35647</comment>
        <translation>The file is already in the list</translation>
    </message>
    <message>
        <source>Achtung! Verschiedene Frequenzen in den Dateien vorhanden.</source>
        <comment>35736</comment>
        <translation>Caution! The files have different frequencies.</translation>
    </message>
    <message>
        <source>Keine Datenreduktion möglich!</source>
        <comment>39408</comment>
        <translation>No data reduction possible!</translation>
    </message>
    <message>
        <source>Die Datei konnte nicht gespeichert werden !</source>
        <comment>39464</comment>
        <translation>The file could not be saved!</translation>
    </message>
    <message>
        <source>Mind. 1 Kanal für Länge- und Breitengrad angeben!</source>
        <comment>61206</comment>
        <translation>Give at least 1 channel for longitude and latitude!</translation>
    </message>
    <message>
        <source>GPS Konvertieren</source>
        <comment>61212</comment>
        <translation>GPS Conversion</translation>
    </message>
    <message>
        <source>Eingangs- und Ausgangsformat ident!</source>
        <comment>61251</comment>
        <translation>Input and output format are the same!</translation>
    </message>
    <message>
        <source>Das Suchmuster darf nur Dateinamen des gewählten Verzeichnisses enthalten, kein anderes Verzeichnis.</source>
        <comment>62120</comment>
        <translation>The search pattern may only name files of the chosen folder, no other folder.</translation>
    </message>
    <message>
        <source>Das Zielverzeichnis ist das Projektverzeichnis!
Das Projekt wird dort nicht noch einmal angelegt.</source>
        <comment>63100</comment>
        <translation>The target folder is the project folder!
The project is not made there a second time.</translation>
    </message>
    <message>
        <source>Diese Dateinamen zeigen aus dem Projektverzeichnis hinaus und werden weder kopiert noch gelöscht:</source>
        <comment>63101</comment>
        <translation>These file names point out of the project folder and are neither copied nor deleted:</translation>
    </message>
    <message>
        <source>Die Datei %s konnte nicht kopiert werden: %s
Was schon kopiert war, ist wieder entfernt; das Projekt bleibt, wie es war.</source>
        <comment>63102</comment>
        <translation>The file %s could not be copied: %s
What had been copied is removed again; the project stays as it was.</translation>
    </message>
    <message>
        <source>Kopiere das Projekt nach %s</source>
        <comment>63103</comment>
        <translation>Copying the project to %s</translation>
    </message>
    <message>
        <source>Projekt kopieren</source>
        <comment>63104</comment>
        <translation>Copy project</translation>
    </message>
    <message>
        <source>Projekt verschieben</source>
        <comment>63105</comment>
        <translation>Move project</translation>
    </message>
    <message>
        <source>kein Messwert</source>
        <comment>4113</comment>
        <translation>no value</translation>
    </message>
    <message>
        <source>Die Ausgabedatei %s würde die Eingabedatei %s überschreiben; es wurde nichts geschrieben!</source>
        <comment>39900</comment>
        <translation>The output file %s would overwrite the input file %s; nothing was written.</translation>
    </message>
    <message>
        <source>%s: Die Datei ist leer!</source>
        <comment>39901</comment>
        <translation>%s: the file is empty.</translation>
    </message>
    <message>
        <source>%s: Die Datei enthält keine Spalten mit Zahlen!</source>
        <comment>39902</comment>
        <translation>%s: the file holds no columns of numbers.</translation>
    </message>
    <message>
        <source>Unbekannte Option: %s</source>
        <comment>39903</comment>
        <translation>Unknown option: %s</translation>
    </message>
    <message>
        <source>%s: Nur RPC III (.RSP, .DRV) und LURAN (.RMS) können konvertiert werden!</source>
        <comment>39904</comment>
        <translation>%s: only RPC III (.RSP, .DRV) and LURAN (.RMS) files can be converted.</translation>
    </message>
    <message>
        <source>Unbekanntes Ausgabeformat: %s (.RSP, .DRV, .RMS oder .TXT)</source>
        <comment>39905</comment>
        <translation>Unknown output format: %s (.RSP, .DRV, .RMS or .TXT)</translation>
    </message>
    <message>
        <source>Option %s: "%s" ist keine Zahl von %s bis %s</source>
        <comment>39906</comment>
        <translation>Option %s: "%s" is no number from %s to %s</translation>
    </message>
    <message>
        <source>Option %s: Der Wert fehlt</source>
        <comment>65820</comment>
        <translation>Option %s: no value given</translation>
    </message>
    <message>
        <source>Option %s: "%s" sind keine Paare von Zahlen (min,max,...)</source>
        <comment>65821</comment>
        <translation>Option %s: "%s" are no pairs of numbers (min,max,...)</translation>
    </message>
    <message>
        <source>%s: Der Header gibt %d Kanäle an, hat aber keine Einträge für Kanal %d</source>
        <comment>65822</comment>
        <translation>%s: the header states %d channels but has no records for channel %d</translation>
    </message>
    <message>
        <source>%s: Gruppen zu %llu Bytes (%d Kanäle zu %d Werten) füllen den Datenbereich von %llu Bytes nicht ganz</source>
        <comment>65823</comment>
        <translation>%s: groups of %llu bytes (%d channels of %d values) do not fill the data area of %llu bytes whole</translation>
    </message>
    <message>
        <source>%s: FRAMES %s gibt %llu Werte je Kanal an, der Datenbereich hält nur %llu ganze Gruppen mit %llu Werten je Kanal</source>
        <comment>65824</comment>
        <translation>%s: FRAMES %s states %llu values per channel, the data area holds only %llu whole groups of %llu values per channel</translation>
    </message>
    <message>
        <source>%s: Die Datei ist keine RPC-III-Datei (sie beginnt nicht mit FORMAT)</source>
        <comment>65825</comment>
        <translation>%s: the file is no RPC III file (it does not begin with FORMAT)</translation>
    </message>
    <message>
        <source>%s: Der Header bricht bei Byte %llu ab, er hat %llu Bytes</source>
        <comment>65826</comment>
        <translation>%s: the header is cut short at byte %llu of its %llu</translation>
    </message>
    <message>
        <source>%s: Der Header-Eintrag %s passt nicht zu dieser Datei</source>
        <comment>65827</comment>
        <translation>%s: the header record %s does not fit this file</translation>
    </message>
    <message>
        <source>%s: Der Header hat keinen Eintrag %s</source>
        <comment>65828</comment>
        <translation>%s: the header has no record %s</translation>
    </message>
    <message>
        <source>%s: Der Header gibt %d Kanäle an, hat aber Einträge für Kanal %d, und seine Daten reichen über seine Rahmen hinaus</source>
        <comment>65830</comment>
        <translation>%s: the header states %d channels but has records for channel %d, and its data reaches beyond its frames</translation>
    </message>
    <message>
        <source>%s: Die Datei ist keine LURAN-Datei (sie beginnt nicht mit %s)</source>
        <comment>65831</comment>
        <translation>%s: the file is no LURAN file (it does not begin with %s)</translation>
    </message>
    <message>
        <source>%s: Der Header nennt %d Kanäle mit Sätzen zu %d Bytes, das passt nicht zu dieser Datei</source>
        <comment>65832</comment>
        <translation>%s: the header states %d channels with records of %d bytes, which does not fit this file</translation>
    </message>
    <message>
        <source>%s: RPC III speichert ganze Rahmen zu %d Werten: an die %llu Werte je Kanal werden %llu Wiederholungen des letzten Werts angehängt (%llu Werte); die Dauer wächst von %g s auf %g s (%.2f %%).</source>
        <comment>65833</comment>
        <translation>%s: RPC III stores whole frames of %d values: the %llu values per channel get %llu repetitions of the last value (%llu values); the duration grows from %g s to %g s (%.2f %%).</translation>
    </message>
    <message>
        <source>
Das ist ein Ordner, keine Datei!</source>
        <comment>65834</comment>
        <translation>
This is a folder, not a file!</translation>
    </message>
    <message>
        <source>Gruppe %s: %llu von %llu Knoten ohne Analysezeile, der Mittelwert ist der der übrigen</source>
        <comment>65835</comment>
        <translation>Group %s: %llu of %llu nodes have no analysis row, the mean is that of the others</translation>
    </message>
    <message>
        <source>Gruppe %s: keiner der %llu Knoten hat eine Analysezeile, die Schädigung ist 0</source>
        <comment>65836</comment>
        <translation>Group %s: none of its %llu nodes has an analysis row, its damage is 0</translation>
    </message>
    <message>
        <source>Schädigung aus KRS-Dateien, Gruppen mit Knoten ohne Analysezeile:</source>
        <comment>65837</comment>
        <translation>Damage from KRS files, groups with nodes without an analysis row:</translation>
    </message>
    <message>
        <source>%s: Nicht genug Speicher für diese Datei</source>
        <comment>39907</comment>
        <translation>%s: not enough memory for this file</translation>
    </message>
    <message>
        <source>%s: Die Datei kann nicht gelesen werden</source>
        <comment>39910</comment>
        <translation>%s: cannot read the file</translation>
    </message>
    <message>
        <source>erwartet wird ein Schwingspiel (zwei Zahlen) oder ein Name und ein Wert</source>
        <comment>39911</comment>
        <translation>expected a cycle (two numbers) or a name and a value</translation>
    </message>
    <message>
        <source>der zweite Umkehrpunkt ist keine Zahl</source>
        <comment>39912</comment>
        <translation>the second turning point is not a number</translation>
    </message>
    <message>
        <source>die Miner-Regel ist elementar, original oder modifiziert</source>
        <comment>39913</comment>
        <translation>the Miner rule is elementar, original or modifiziert</translation>
    </message>
    <message>
        <source>unbekannter Name (siehe kolvar-cli --help)</source>
        <comment>39914</comment>
        <translation>unknown name (see kolvar-cli --help)</translation>
    </message>
    <message>
        <source>der Wert ist keine Zahl</source>
        <comment>39915</comment>
        <translation>the value is not a number</translation>
    </message>
    <message>
        <source>der Wert muss eine ganze Zahl von %d bis %d sein</source>
        <comment>39920</comment>
        <translation>the value must be a whole number from %d to %d</translation>
    </message>
    <message>
        <source>Sorry!
 gewünschte Einstellung können nicht erreicht werden.</source>
        <comment>39921</comment>
        <translation>Sorry!
 the requested setting cannot be reached.</translation>
    </message>
    <message>
        <source>%s: Die Anzahl der Klassen muss größer als 0 sein</source>
        <comment>39916</comment>
        <translation>%s: the number of classes must be above 0</translation>
    </message>
    <message>
        <source>%s: Die obere Klassengrenze muss über der unteren liegen</source>
        <comment>39917</comment>
        <translation>%s: the upper class limit must lie above the lower</translation>
    </message>
    <message>
        <source>%s: Keine Schwingspiele in der Datei (Zeilen mit zwei Zahlen)</source>
        <comment>39918</comment>
        <translation>%s: no cycles in the file (lines of two numbers)</translation>
    </message>
    <message>
        <source>%s: Das Protokoll kann nicht geschrieben werden</source>
        <comment>39919</comment>
        <translation>%s: cannot write the log</translation>
    </message>
    <message>
        <source>Fehler beim Lesen einer Referenzdatei</source>
        <comment>35639</comment>
        <translation>Error reading a reference file</translation>
    </message>
    <message>
        <source>Flexdatei erstellen</source>
        <comment>35641</comment>
        <translation>Create Flex File</translation>
    </message>
    <message>
        <source>Beim Erstellen der Flexdatei werden folgende Dateien überschrieben bzw. gelöscht:</source>
        <comment>35642</comment>
        <translation>Creating the flex file overwrites or deletes these files:</translation>
    </message>
    <message>
        <source>Wollen sie fortsetzen?</source>
        <comment>35643</comment>
        <translation>Do you want to continue?</translation>
    </message>
    <message>
        <source>Fehler beim Löschen der Datei</source>
        <comment>35644</comment>
        <translation>Error deleting the file</translation>
    </message>
    <message>
        <source> Referenzdateien ausgewählt</source>
        <comment>35645</comment>
        <translation> reference files chosen</translation>
    </message>
    <message>
        <source>Es muss jeder Datei die gleiche Anzahl an Referenzdateien zugeordnet werden</source>
        <comment>35646</comment>
        <translation>Every file must be given the same number of reference files</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <comment>1570</comment>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>Kein Makro ausgewählt</source>
        <comment>35739</comment>
        <translation>No macro selected</translation>
    </message>
    <message>
        <source>Sequenz</source>
        <comment>35741</comment>
        <translation>Sequence</translation>
    </message>
    <message>
        <source>Bedingung</source>
        <comment>35742</comment>
        <translation>Condition</translation>
    </message>
    <message>
        <source>Filter &lt;FIL-Datei&gt;</source>
        <comment>35743</comment>
        <translation>Filter &lt;FIL file&gt;</translation>
    </message>
    <message>
        <source>Ablaufsteuerung</source>
        <comment>35744</comment>
        <translation>Flow control</translation>
    </message>
    <message>
        <source>Werkzeuge</source>
        <comment>35745</comment>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Änderungen speichern?</source>
        <comment>35746</comment>
        <translation>Save changes?</translation>
    </message>
    <message>
        <source>Filter &lt;Dialog&gt;</source>
        <comment>35747</comment>
        <translation>Filter &lt;dialog&gt;</translation>
    </message>
    <message>
        <source>wenn</source>
        <comment>35748</comment>
        <translation>if</translation>
    </message>
    <message>
        <source>dann</source>
        <comment>35749</comment>
        <translation>then</translation>
    </message>
    <message>
        <source>sonst wenn</source>
        <comment>35751</comment>
        <translation>else if</translation>
    </message>
    <message>
        <source>Klassierung</source>
        <comment>35752</comment>
        <translation>Counting</translation>
    </message>
    <message>
        <source>Schleife</source>
        <comment>35753</comment>
        <translation>Loop</translation>
    </message>
    <message>
        <source>Bedingung</source>
        <comment>35754</comment>
        <translation>Condition</translation>
    </message>
    <message>
        <source>Zähler</source>
        <comment>35755</comment>
        <translation>Counter</translation>
    </message>
    <message>
        <source>Statistik</source>
        <comment>35756</comment>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Dateinamen speichern</source>
        <comment>35757</comment>
        <translation>Save file names</translation>
    </message>
    <message>
        <source>Dateinamen wiederherstellen</source>
        <comment>35758</comment>
        <translation>Restore file names</translation>
    </message>
    <message>
        <source>Zubehör</source>
        <comment>35759</comment>
        <translation>Accessories</translation>
    </message>
    <message>
        <source>Reporting</source>
        <comment>35773</comment>
        <translation>Reporting</translation>
    </message>
    <message>
        <source>TimePlotToWord: Datei Nr. %d ist nicht im Projekt (%d Dateien).</source>
        <comment>39922</comment>
        <translation>TimePlotToWord: file no. %d is not in the project (%d files).</translation>
    </message>
    <message>
        <source>Makros zu tief verschachtelt.</source>
        <comment>39923</comment>
        <translation>Macros nested too deeply.</translation>
    </message>
    <message>
        <source>Das Makro wurde abgebrochen.</source>
        <comment>64600</comment>
        <translation>The macro was stopped.</translation>
    </message>
    <message>
        <source>Makrodatei: %s</source>
        <comment>64601</comment>
        <translation>Macro file: %s</translation>
    </message>
    <message>
        <source>Die Makrodatei %s fehlt oder ist leer: "Makros bearbeiten" legt sie an.</source>
        <comment>64602</comment>
        <translation>The macro file %s is missing or empty: "Edit macros" creates it.</translation>
    </message>
    <message>
        <source>Die Makrodatei %s enthält keine Makros.</source>
        <comment>64603</comment>
        <translation>The macro file %s holds no macros.</translation>
    </message>
    <message>
        <source>%s: Sie dürfen diese Datei nicht schreiben; sie wird nicht ersetzt.</source>
        <comment>64604</comment>
        <translation>%s: you may not write this file; it is not replaced.</translation>
    </message>
    <message>
        <source>%s ist in einem Tabellenprogramm geöffnet. Bitte dort schließen.</source>
        <comment>64605</comment>
        <translation>%s is open in a spreadsheet program. Please close it there.</translation>
    </message>
    <message>
        <source>nicht gespeichert</source>
        <comment>64606</comment>
        <translation>not saved</translation>
    </message>
    <message>
        <source>Die Vorlage %s im alten Word-Format konnte nicht in .docx umgewandelt werden: %s</source>
        <comment>64607</comment>
        <translation>The template %s in the old Word format could not be converted to .docx: %s</translation>
    </message>
    <message>
        <source>LibreOffice (soffice) ist nicht installiert.</source>
        <comment>64608</comment>
        <translation>LibreOffice (soffice) is not installed.</translation>
    </message>
    <message>
        <source>LibreOffice hat keine lesbare .docx-Datei geschrieben.</source>
        <comment>64609</comment>
        <translation>LibreOffice wrote no readable .docx file.</translation>
    </message>
    <message>
        <source>Der Bericht wurde gespeichert unter:
%s</source>
        <comment>64610</comment>
        <translation>The report was saved as:
%s</translation>
    </message>
    <message>
        <source>Min und Max gleich (0 und 0): der Kanal wird automatisch skaliert.</source>
        <comment>64611</comment>
        <translation>Min and Max equal (0 and 0): the channel is scaled automatically.</translation>
    </message>
    <message>
        <source>Wandle die Vorlage %s in .docx um</source>
        <comment>64620</comment>
        <translation>Converting the template %s to .docx</translation>
    </message>
    <message>
        <source>LibreOffice (soffice) hat in %s s nicht geendet und wurde beendet.</source>
        <comment>64621</comment>
        <translation>LibreOffice (soffice) did not finish within %s s and was ended.</translation>
    </message>
    <message>
        <source>Die Umwandlung wurde abgebrochen.</source>
        <comment>64622</comment>
        <translation>The conversion was cancelled.</translation>
    </message>
    <message>
        <source>Alte Word-Vorlage</source>
        <comment>64623</comment>
        <translation>Old Word template</translation>
    </message>
    <message>
        <source>Ziel-Schädigungsdaten konnten nicht geladen werden</source>
        <comment>17</comment>
        <translation>The target damage data could not be loaded</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Dateien geladen werden</source>
        <comment>37</comment>
        <translation>Not all files could be loaded</translation>
    </message>
    <message>
        <source>Die Berechnungsgruppen konnten nicht geladen werden, womöglich ist keine passende KRS-Datei vorhanden</source>
        <comment>38</comment>
        <translation>The calculation groups could not be loaded; perhaps there is no matching KRS file</translation>
    </message>
    <message>
        <source>Gruppe %s übergangen: %s</source>
        <comment>64400</comment>
        <translation>Group %s left out: %s</translation>
    </message>
    <message>
        <source>der Name ist keine zwölfstellige Gruppennummer</source>
        <comment>64401</comment>
        <translation>its name is not a twelve-digit group number</translation>
    </message>
    <message>
        <source>die Verknüpfung führt ins Leere</source>
        <comment>64402</comment>
        <translation>the link leads nowhere</translation>
    </message>
    <message>
        <source>der Eintrag ist keine Gruppe</source>
        <comment>64403</comment>
        <translation>the entry is not a group</translation>
    </message>
    <message>
        <source>das Attribut NAME ist kein einzelner Text von höchstens 258 Zeichen</source>
        <comment>64404</comment>
        <translation>its NAME attribute is not a single text of at most 258 characters</translation>
    </message>
    <message>
        <source>%s ist keine Liste ganzer Zahlen</source>
        <comment>64405</comment>
        <translation>%s is not a list of integers</translation>
    </message>
    <message>
        <source>%s verweist auf Positionen außerhalb der Struktur</source>
        <comment>64406</comment>
        <translation>%s refers to positions outside the structure</translation>
    </message>
    <message>
        <source>Diese Dateien konnten nicht gezählt werden:
%s</source>
        <comment>64407</comment>
        <translation>These files could not be counted:
%s</translation>
    </message>
    <message>
        <source>Die Schädigungswerte der Einzeldateien fehlen noch: bitte zuerst „Lade Einzeldateien“ ausführen.</source>
        <comment>64408</comment>
        <translation>The damage values of the single files are still missing: please run "Lade Einzeldateien" first.</translation>
    </message>
    <message>
        <source>%s: %s</source>
        <comment>64409</comment>
        <translation>%s: %s</translation>
    </message>
    <message>
        <source>die Datei fehlt</source>
        <comment>64410</comment>
        <translation>the file is missing</translation>
    </message>
    <message>
        <source>keine lesbare KRS-Datei</source>
        <comment>64411</comment>
        <translation>not a readable KRS file</translation>
    </message>
    <message>
        <source>die Datei enthält keine Ergebnisse (/Results)</source>
        <comment>64412</comment>
        <translation>the file holds no results (/Results)</translation>
    </message>
    <message>
        <source>die Knoten der Analysegruppe fehlen</source>
        <comment>64413</comment>
        <translation>the nodes of the analysis group are missing</translation>
    </message>
    <message>
        <source>keine gespeicherte Größe „Damage“</source>
        <comment>64414</comment>
        <translation>no stored quantity "Damage"</translation>
    </message>
    <message>
        <source>die Schädigungswerte können nicht gelesen werden</source>
        <comment>64415</comment>
        <translation>the damage values cannot be read</translation>
    </message>
    <message>
        <source>Gesucht werden im Ordner der Ziel-KRS-Datei: </source>
        <comment>64416</comment>
        <translation>Looked for in the folder of the target KRS file: </translation>
    </message>
    <message>
        <source>Keine Datei ausgewählt: bitte auf der Seite „Vorauswahl“ die Dateien unter „Verwendet“ ankreuzen.</source>
        <comment>64417</comment>
        <translation>No file chosen: please tick the files under "Used" on the page "Preselection".</translation>
    </message>
    <message>
        <source>Kein Kanal verwendet: bitte in der Zeile „Kanal Verwend.“ die Kanäle ankreuzen.</source>
        <comment>64418</comment>
        <translation>No channel used: please tick the channels in the row "Channel used".</translation>
    </message>
    <message>
        <source>Relative Fehler</source>
        <comment>64419</comment>
        <translation>Relative errors</translation>
    </message>
    <message>
        <source>%s ist eine KOLVAR-Ergebnisdatei (KRS) und kein Text: sie wird auf der Seite „Abmischung KOLVAR-Lab“ des Fensters „Strecken Abmischung“ eines Projekts gelesen.</source>
        <comment>64420</comment>
        <translation>%s is a KOLVAR results file (KRS), not a text: it is read on the page "Load mixing KOLVAR-Lab" of a project's window "Track Mixing".</translation>
    </message>
    <message>
        <source>Kann die Daten nicht lesen!
Überprüfe das Format!</source>
        <comment>4130</comment>
        <translation>Cannot read the data!
Check the format!</translation>
    </message>
    <message>
        <source>Es wird kein anderes Format unterstützt!</source>
        <comment>4131</comment>
        <translation>No other format is supported!</translation>
    </message>
    <message>
        <source>Datei %s hat die falsche Kanalanzahl</source>
        <comment>35812</comment>
        <translation>File %s has the wrong number of channels</translation>
    </message>
    <message>
        <source>Mean</source>
        <comment>1634</comment>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Errechn. Zeit in h:</source>
        <comment>4086</comment>
        <translation>Computed time in h:</translation>
    </message>
    <message>
        <source>Std. Abw.:</source>
        <comment>4087</comment>
        <translation>Std. dev.:</translation>
    </message>
    <message>
        <source>Bestimmt. Mass:</source>
        <comment>4088</comment>
        <translation>Determination:</translation>
    </message>
    <message>
        <source>verw. Dateien</source>
        <comment>4092</comment>
        <translation>files used</translation>
    </message>
    <message>
        <source>verw. Kanäle</source>
        <comment>4161</comment>
        <translation>channels used</translation>
    </message>
    <message>
        <source>Die Anzahl der Parameter hat sich geändert. Nichts wurde gespeichert.</source>
        <comment>62101</comment>
        <translation>The number of parameters has changed. Nothing was saved.</translation>
    </message>
    <message>
        <source>Parameter %d hat einen Wert, aber keine Bezeichnung. Nichts wurde gespeichert.</source>
        <comment>62102</comment>
        <translation>Parameter %d has a value but no name. Nothing was saved.</translation>
    </message>
    <message>
        <source>Die Bezeichnung von Parameter %d enthält Leer- oder Steuerzeichen. Nichts wurde gespeichert.</source>
        <comment>62103</comment>
        <translation>The name of parameter %d contains blanks or control characters. Nothing was saved.</translation>
    </message>
    <message>
        <source>Die Bezeichnung %s kommt mehrfach vor. Nichts wurde gespeichert.</source>
        <comment>62104</comment>
        <translation>The name %s occurs more than once. Nothing was saved.</translation>
    </message>
    <message>
        <source>%s beschreibt den Aufbau der Datei und kann hier nicht geändert werden. Nichts wurde gespeichert.</source>
        <comment>62105</comment>
        <translation>%s describes the layout of the file and cannot be changed here. Nothing was saved.</translation>
    </message>
    <message>
        <source>Die Textdatei %s konnte nicht geschrieben werden.</source>
        <comment>62106</comment>
        <translation>The text file %s could not be written.</translation>
    </message>
    <message>
        <source>Die Datei %s existiert bereits und wird nicht überschrieben.</source>
        <comment>62130</comment>
        <translation>The file %s already exists and is not overwritten.</translation>
    </message>
    <message>
        <source>Die Datei %s konnte nicht nach %s kopiert werden:
%s</source>
        <comment>62131</comment>
        <translation>The file %s could not be copied to %s:
%s</translation>
    </message>
    <message>
        <source>Die Headerinformation von %s konnte nicht nach %s übernommen werden (Datei nicht lesbar oder verschiedene Dateitypen).</source>
        <comment>62132</comment>
        <translation>The header information of %s could not be taken over to %s (file not readable or different file types).</translation>
    </message>
    <message>
        <source>RPC-Datei (*.TIM)|*.TIM|RPC-Response (*.RSP)|*.RSP|RPC-Drive (*.DRV)|*.DRV|RPC-Desired (*.DES)|*.DES|Alle Dateien (*.*)|*.*|</source>
        <comment>35648</comment>
        <translation>RPC file (*.TIM)|*.TIM|RPC response (*.RSP)|*.RSP|RPC drive (*.DRV)|*.DRV|RPC desired (*.DES)|*.DES|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>keine Auswahl</source>
        <comment>61205</comment>
        <translation>no selection</translation>
    </message>
    <message>
        <source>Aus Datenfile berechnen</source>
        <comment>61207</comment>
        <translation>Calculate from data file</translation>
    </message>
    <message>
        <source>Bitte *.kml File angeben</source>
        <comment>61208</comment>
        <translation>Please give a *.kml file</translation>
    </message>
    <message>
        <source>Bitte Abtastfrequenz &gt;0 angeben</source>
        <comment>61209</comment>
        <translation>Please give a sample rate &gt;0</translation>
    </message>
    <message>
        <source>Datumskanal muß angegeben werden!</source>
        <comment>61210</comment>
        <translation>A date channel must be given!</translation>
    </message>
    <message>
        <source>Google Earth Datei (*.kml)|*.kml|Alle Dateien (*.*)|*.*|</source>
        <comment>4174</comment>
        <translation>Google Earth file (*.kml)|*.kml|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Die Datei %s kann nicht gelesen werden; sie fehlt in der GPS-Ausgabe.</source>
        <comment>62140</comment>
        <translation>The file %s cannot be read; it is missing from the GPS output.</translation>
    </message>
    <message>
        <source>Die Datei %s konnte nicht geschrieben werden.</source>
        <comment>62141</comment>
        <translation>The file %s could not be written.</translation>
    </message>
    <message>
        <source>Datensatzname</source>
        <comment>4010</comment>
        <translation>Data set name</translation>
    </message>
    <message>
        <source>Kopflänge</source>
        <comment>4011</comment>
        <translation>Header length</translation>
    </message>
    <message>
        <source>Inkrement</source>
        <comment>4012</comment>
        <translation>Increment</translation>
    </message>
    <message>
        <source>Wortlänge</source>
        <comment>4013</comment>
        <translation>Word length</translation>
    </message>
    <message>
        <source>Maske</source>
        <comment>4014</comment>
        <translation>Mask</translation>
    </message>
    <message>
        <source>Anzahl Werte</source>
        <comment>4015</comment>
        <translation>Number of values</translation>
    </message>
    <message>
        <source>Kanalgruppe</source>
        <comment>4016</comment>
        <translation>Channel group</translation>
    </message>
    <message>
        <source>Kanalbez.</source>
        <comment>4017</comment>
        <translation>Channel name</translation>
    </message>
    <message>
        <source>Einheit</source>
        <comment>4018</comment>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Kalib. Fak.</source>
        <comment>4019</comment>
        <translation>Calib. factor</translation>
    </message>
    <message>
        <source>Kalib. Konst.</source>
        <comment>4020</comment>
        <translation>Calib. const.</translation>
    </message>
    <message>
        <source>Gerätetyp</source>
        <comment>4021</comment>
        <translation>Device type</translation>
    </message>
    <message>
        <source>Schrittweite1</source>
        <comment>4022</comment>
        <translation>Step width1</translation>
    </message>
    <message>
        <source>Schrittweite2</source>
        <comment>4023</comment>
        <translation>Step width2</translation>
    </message>
    <message>
        <source>Achsbez1</source>
        <comment>4024</comment>
        <translation>Axis name1</translation>
    </message>
    <message>
        <source>Achsbez2</source>
        <comment>4025</comment>
        <translation>Axis name2</translation>
    </message>
    <message>
        <source>Achseinh1</source>
        <comment>4026</comment>
        <translation>Axis unit1</translation>
    </message>
    <message>
        <source>Achseinh2</source>
        <comment>4027</comment>
        <translation>Axis unit2</translation>
    </message>
    <message>
        <source>Analysegr.</source>
        <comment>4028</comment>
        <translation>Analysis size</translation>
    </message>
    <message>
        <source>Min. Wertber.</source>
        <comment>4029</comment>
        <translation>Min. value range</translation>
    </message>
    <message>
        <source>Max. Wertber.</source>
        <comment>4030</comment>
        <translation>Max. value range</translation>
    </message>
    <message>
        <source>Mean Wertber.</source>
        <comment>4031</comment>
        <translation>Mean value range</translation>
    </message>
    <message>
        <source>Min Defb1</source>
        <comment>4032</comment>
        <translation>Min Defb1</translation>
    </message>
    <message>
        <source>Min Defb2</source>
        <comment>4033</comment>
        <translation>Min Defb2</translation>
    </message>
    <message>
        <source>Max Defb1</source>
        <comment>4034</comment>
        <translation>Max Defb1</translation>
    </message>
    <message>
        <source>Max Defb2</source>
        <comment>4035</comment>
        <translation>Max Defb2</translation>
    </message>
    <message>
        <source>Hareware KNr.</source>
        <comment>4036</comment>
        <translation>Hardware ch. no.</translation>
    </message>
    <message>
        <source>SORRY!!!
 RPCIII-Files werden von diesem Programm nicht unterstützt</source>
        <comment>35480</comment>
        <translation>SORRY!!!
 RPCIII files are not supported by this program</translation>
    </message>
    <message>
        <source>Diese Dateien konnten nicht geschrieben werden:
%s</source>
        <comment>62150</comment>
        <translation>These files could not be written:
%s</translation>
    </message>
    <message>
        <source>Benutzerhinweis</source>
        <comment>35613</comment>
        <translation>User note</translation>
    </message>
    <message>
        <source>Der Eingabewert ist außerhalb des gültigen Bereichs!</source>
        <comment>35614</comment>
        <translation>The input value is outside the valid range!</translation>
    </message>
    <message>
        <source>Ein Messwert mit technischer Einheit darf nur im Bereich von -3.4E38 bis +3.4E38 sein! (Datentyp FLOAT)</source>
        <comment>35616</comment>
        <translation>A measured value with an engineering unit must be within -3.4E38 to +3.4E38! (data type FLOAT)</translation>
    </message>
    <message>
        <source>Dieser Eingabewert ist außerhalb des Messbereichs für diesen Kanal.</source>
        <comment>35618</comment>
        <translation>This input value is outside the measuring range of this channel.</translation>
    </message>
    <message>
        <source>Ein neuer Datenblock wird gerade geladen. - Bitte etwas Geduld!</source>
        <comment>35626</comment>
        <translation>A new data block is being loaded. - Please be patient!</translation>
    </message>
    <message>
        <source>Kanalbez.</source>
        <comment>35627</comment>
        <translation>Channel name</translation>
    </message>
    <message>
        <source>Hier ist die Eingabe einer Zahl nötig!</source>
        <comment>62160</comment>
        <translation>A number must be entered here!</translation>
    </message>
    <message>
        <source>Der Rohwert muss zwischen %.0f und %.0f liegen.</source>
        <comment>62161</comment>
        <translation>The raw value must be between %.0f and %.0f.</translation>
    </message>
    <message>
        <source>Falsches Zeichen in der Formel gefunden</source>
        <comment>290</comment>
        <translation>Wrong character found in the formula</translation>
    </message>
    <message>
        <source>kein dazugehöriges THEN zu IF gefunden !!</source>
        <comment>35436</comment>
        <translation>no matching THEN found for IF !!</translation>
    </message>
    <message>
        <source>kein dazugehöriges ELSE zu IF gefunden</source>
        <comment>35437</comment>
        <translation>no matching ELSE found for IF</translation>
    </message>
    <message>
        <source>Falsche Klammernsetzung !</source>
        <comment>35438</comment>
        <translation>Wrong brackets !</translation>
    </message>
    <message>
        <source>falsche Kanalbezeichnung gefunden</source>
        <comment>35439</comment>
        <translation>wrong channel name found</translation>
    </message>
    <message>
        <source>
 Fehler in Linearisierungsformel !!</source>
        <comment>35447</comment>
        <translation>
 Error in the linearization formula !!</translation>
    </message>
    <message>
        <source>
 Fehler in Hüllkurvenformel !!</source>
        <comment>35448</comment>
        <translation>
 Error in the envelope formula !!</translation>
    </message>
    <message>
        <source>Es können nur Hüllkurven von den 
Eingabekanälen berechnet werden !!</source>
        <comment>35449</comment>
        <translation>Envelopes can only be calculated from the 
input channels !!</translation>
    </message>
    <message>
        <source>
 Fehler in FDC - Formel !!</source>
        <comment>35450</comment>
        <translation>
 Error in the FDC formula !!</translation>
    </message>
    <message>
        <source>Es können nur FDC - Umwandlungen von den 
Eingabekanälen berechnet werden !!</source>
        <comment>35451</comment>
        <translation>FDC conversions can only be calculated from the 
input channels !!</translation>
    </message>
    <message>
        <source>Error beim Öffnen der 
Linearisierungsdatei !!</source>
        <comment>35455</comment>
        <translation>Error opening the 
linearization file !!</translation>
    </message>
    <message>
        <source>Formel ist zu lang (höchstens %d Zeichen)</source>
        <comment>35970</comment>
        <translation>The formula is too long (at most %d characters)</translation>
    </message>
    <message>
        <source>Formel ist zu tief verschachtelt (höchstens %d Ebenen)</source>
        <comment>35971</comment>
        <translation>The formula is nested too deeply (at most %d levels)</translation>
    </message>
    <message>
        <source>
Position %d: "%s"</source>
        <comment>35972</comment>
        <translation>
Position %d: "%s"</translation>
    </message>
    <message>
        <source>Überschreitung des Datenbereichs bei 
Kanal %i und Punkt %i</source>
        <comment>4196</comment>
        <translation>Data range exceeded at 
channel %i and point %i</translation>
    </message>
    <message>
        <source>Formel - Compiler</source>
        <comment>35521</comment>
        <translation>Formula compiler</translation>
    </message>
    <message>
        <source>KanalNr Kanalbezeichnung KEinheit Kal.Fakt Konvertierungsformel</source>
        <comment>35584</comment>
        <translation>ChanNo Channel name EUnit Cal.fact Conversion formula</translation>
    </message>
    <message>
        <source>
Datei existiert bereits !
Überschreiben ?</source>
        <comment>35446</comment>
        <translation>
The file already exists !
Overwrite ?</translation>
    </message>
    <message>
        <source>Kanalanzahl in Formeldatei ist falsch!!</source>
        <comment>4100</comment>
        <translation>The number of channels in the formula file is wrong!!</translation>
    </message>
    <message>
        <source>Formel-Datei (*.FML)|*.fml|Alle Dateien (*.*)|*.*|</source>
        <comment>35434</comment>
        <translation>Formula file (*.FML)|*.fml|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Falsche Querdehungszahl angegeben ! </source>
        <comment>35443</comment>
        <translation>Wrong Poisson's ratio given ! </translation>
    </message>
    <message>
        <source>Falscher  E-Modul angegeben !</source>
        <comment>35444</comment>
        <translation>Wrong  Young's modulus given !</translation>
    </message>
    <message>
        <source>Für eine Rosettenauswertung müssen Sie 

drei verschiedene Kanäle angeben !!</source>
        <comment>35463</comment>
        <translation>For a rosette evaluation you must give 

three different channels !!</translation>
    </message>
    <message>
        <source>HD.1 #</source>
        <comment>4154</comment>
        <translation>PS.1 #</translation>
    </message>
    <message>
        <source>HD.2 #</source>
        <comment>4155</comment>
        <translation>PS.2 #</translation>
    </message>
    <message>
        <source>Winkel #</source>
        <comment>4156</comment>
        <translation>Angle #</translation>
    </message>
    <message>
        <source>Hpspg.1 #</source>
        <comment>4157</comment>
        <translation>Pr.str.1 #</translation>
    </message>
    <message>
        <source>Hpspg.2 #</source>
        <comment>4158</comment>
        <translation>Pr.str.2 #</translation>
    </message>
    <message>
        <source>Information:</source>
        <comment>35593</comment>
        <translation>Information:</translation>
    </message>
    <message>
        <source>PUNKTE</source>
        <comment>1627</comment>
        <translation>POINTS</translation>
    </message>
    <message>
        <source>SEKUNDEN</source>
        <comment>1628</comment>
        <translation>SECONDS</translation>
    </message>
    <message>
        <source>PROZENT</source>
        <comment>1629</comment>
        <translation>PERCENT</translation>
    </message>
    <message>
        <source>ÜBERROLLUNGEN</source>
        <comment>1630</comment>
        <translation>ROLLOVERS</translation>
    </message>
    <message>
        <source>	Kl.Untergr.	Kl.Obergr.	Verw.dauer</source>
        <comment>1631</comment>
        <translation>	Cl.lower lim.	Cl.upper lim.	Dwell time</translation>
    </message>
    <message>
        <source>   VERWEILDAUER</source>
        <comment>1632</comment>
        <translation>   DWELL TIME</translation>
    </message>
    <message>
        <source>       Kanalbezeichnung       Referenz    Aktuell    Verhältnis  Mutliplikator</source>
        <comment>4056</comment>
        <translation>       Channel name           Reference  Current     Ratio       Multiplier</translation>
    </message>
    <message>
        <source>       Kanalbezeichnung      1.Referenz 2.Referenz   Aktuell     Verhältnis  Mutliplikator</source>
        <comment>4057</comment>
        <translation>       Channel name          1.Reference 2.Reference  Current     Ratio       Multiplier</translation>
    </message>
    <message>
        <source>       Kanalbezeichnung      MIN Refer. MAX Refer.   Aktuell     Verhältnis  Mutliplikator</source>
        <comment>4058</comment>
        <translation>       Channel name          MIN Refer. MAX Refer.   Current     Ratio       Multiplier</translation>
    </message>
    <message>
        <source>                     Dauerlaufschädigungsüberwachung</source>
        <comment>4059</comment>
        <translation>                     Endurance run damage monitoring</translation>
    </message>
    <message>
        <source>   Anzahl der Referenzdateien: </source>
        <comment>4060</comment>
        <translation>   Number of reference files: </translation>
    </message>
    <message>
        <source>S T A T I S T I K A U S W E R T U N G</source>
        <comment>4070</comment>
        <translation>S T A T I S T I C S   E V A L U A T I O N</translation>
    </message>
    <message>
        <source>PROGRAMM:</source>
        <comment>4071</comment>
        <translation>PROGRAM:</translation>
    </message>
    <message>
        <source> Objekt       : </source>
        <comment>4072</comment>
        <translation> Object       : </translation>
    </message>
    <message>
        <source> Bedienung    : </source>
        <comment>4073</comment>
        <translation> Operator     : </translation>
    </message>
    <message>
        <source> Abtastrate   : </source>
        <comment>4074</comment>
        <translation> Sample rate  : </translation>
    </message>
    <message>
        <source> Datei        : </source>
        <comment>4075</comment>
        <translation> File         : </translation>
    </message>
    <message>
        <source> Messdauer    : </source>
        <comment>4076</comment>
        <translation> Meas. time   : </translation>
    </message>
    <message>
        <source>      MAX  MIN  Vorlast   RMS     MEAN     Prozent   CREST   Dyn. Bereich
</source>
        <comment>4077</comment>
        <translation>      MAX  MIN  Preload   RMS     MEAN     Percent   CREST   Dyn. range
</translation>
    </message>
    <message>
        <source>Kanal Differenz                           Aussteuerung          [Einh.]
</source>
        <comment>4078</comment>
        <translation>Chan. Difference                          Full scale            [Unit]
</translation>
    </message>
    <message>
        <source>Kanal Beschreib.           Minimum    Zeit     Maximum     Zeit    Einh.
</source>
        <comment>4079</comment>
        <translation>Chan. Descript.            Minimum    Time     Maximum     Time    Unit
</translation>
    </message>
    <message>
        <source>Statistik-Auswertung</source>
        <comment>35511</comment>
        <translation>Statistics evaluation</translation>
    </message>
    <message>
        <source>Verweildauer - Klassierung</source>
        <comment>35513</comment>
        <translation>Dwell time counting</translation>
    </message>
    <message>
        <source> Information - Hilfe&#xd;  Kanaleingabe für Verweildauerklassierung
 z.B. für 2-dim Klassierung 4,3/6,7
 Achtung!!!! 
 Erster Kanal muss Drehzahl sein!</source>
        <comment>1617</comment>
        <translation> Information - Help&#xd;  Channel input for dwell time counting
 e.g. for 2-dim counting 4,3/6,7
 Attention!!!! 
 The first channel must be the speed!</translation>
    </message>
    <message>
        <source>Klasse</source>
        <comment>4177</comment>
        <translation>Class</translation>
    </message>
    <message>
        <source>Untergrenze</source>
        <comment>4178</comment>
        <translation>Lower limit</translation>
    </message>
    <message>
        <source>Obergrenze</source>
        <comment>4179</comment>
        <translation>Upper limit</translation>
    </message>
    <message>
        <source>Definition Wöhlerlinie</source>
        <comment>4252</comment>
        <translation>S-N curve definition</translation>
    </message>
    <message>
        <source>Klassenanzahl darf nicht größer als 512 sein !</source>
        <comment>35421</comment>
        <translation>The number of classes must not be greater than 512 !</translation>
    </message>
    <message>
        <source>Klassierung</source>
        <comment>35507</comment>
        <translation>Counting</translation>
    </message>
    <message>
        <source>Suche max. Amplitude</source>
        <comment>35528</comment>
        <translation>Search max. amplitude</translation>
    </message>
    <message>
        <source>Auswertung</source>
        <comment>35572</comment>
        <translation>Evaluation</translation>
    </message>
    <message>
        <source>&amp;alle setzen</source>
        <comment>35575</comment>
        <translation>Set &amp;all</translation>
    </message>
    <message>
        <source>&amp;alle löschen</source>
        <comment>35576</comment>
        <translation>Clear &amp;all</translation>
    </message>
    <message>
        <source>Klassenanzahl muss gerade sein !</source>
        <comment>35608</comment>
        <translation>The number of classes must be even !</translation>
    </message>
    <message>
        <source>dyn. Klassiergrenzen</source>
        <comment>35724</comment>
        <translation>dyn. class limits</translation>
    </message>
    <message>
        <source>Zeitsignal verschieben</source>
        <comment>4109</comment>
        <translation>Shift time signal</translation>
    </message>
    <message>
        <source>Berechnung der  Kalibrierfaktoren</source>
        <comment>35486</comment>
        <translation>Calculation of the  calibration factors</translation>
    </message>
    <message>
        <source>Berechnung der Mittelwerte</source>
        <comment>35494</comment>
        <translation>Calculation of the mean values</translation>
    </message>
    <message>
        <source>Daten - Reduktion</source>
        <comment>35510</comment>
        <translation>Data reduction</translation>
    </message>
    <message>
        <source>Funktionsgenerator</source>
        <comment>35517</comment>
        <translation>Function generator</translation>
    </message>
    <message>
        <source>Integration</source>
        <comment>35518</comment>
        <translation>Integration</translation>
    </message>
    <message>
        <source>Differentation</source>
        <comment>35519</comment>
        <translation>Differentiation</translation>
    </message>
    <message>
        <source>Zeitsignal zentrieren</source>
        <comment>35526</comment>
        <translation>Center time signal</translation>
    </message>
    <message>
        <source>Mittelwert subtrahieren</source>
        <comment>35527</comment>
        <translation>Subtract mean value</translation>
    </message>
    <message>
        <source>Datei wird gespeichert</source>
        <comment>35536</comment>
        <translation>The file is being saved</translation>
    </message>
    <message>
        <source>KanalNr Kanalbezeichnung KEinheit dyn.Bereich Funktion</source>
        <comment>35583</comment>
        <translation>ChanNo Channel name EUnit dyn.range Function</translation>
    </message>
    <message>
        <source>Funktions-Datei (*.FUN)|*.fun|Alle Dateien (*.*)|*.*|</source>
        <comment>35810</comment>
        <translation>Function file (*.FUN)|*.fun|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Filterkoeffizienten</source>
        <comment>4224</comment>
        <translation>Filter coefficients</translation>
    </message>
    <message>
        <source>Dateien - Verbinden</source>
        <comment>35506</comment>
        <translation>Join files</translation>
    </message>
    <message>
        <source>Kanal - Ausschneiden</source>
        <comment>35531</comment>
        <translation>Cut out channel</translation>
    </message>
    <message>
        <source>Daten verbinden</source>
        <comment>35532</comment>
        <translation>Join data</translation>
    </message>
    <message>
        <source>Warnung</source>
        <comment>35735</comment>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Ausgabe-Datei</source>
        <comment>4094</comment>
        <translation>Output file</translation>
    </message>
    <message>
        <source>R A I N F L O W -  Schädigungsrechnung</source>
        <comment>4061</comment>
        <translation>R A I N F L O W  -  Damage calculation</translation>
    </message>
    <message>
        <source>Ü B E R R O L L U N G  -  Schädigungsrechnung</source>
        <comment>4062</comment>
        <translation>R O L L O V E R  -  Damage calculation</translation>
    </message>
    <message>
        <source>Berechnung auf Basis der Zeitdaten!</source>
        <comment>4063</comment>
        <translation>Calculation based on the time data!</translation>
    </message>
    <message>
        <source>Relative Schädigungsberechnung</source>
        <comment>4064</comment>
        <translation>Relative damage calculation</translation>
    </message>
    <message>
        <source>Absolute Schädigungsrechnung</source>
        <comment>4065</comment>
        <translation>Absolute damage calculation</translation>
    </message>
    <message>
        <source>Zeitbasis</source>
        <comment>4066</comment>
        <translation>Time base</translation>
    </message>
    <message>
        <source>Datei                              Mult.  Beschreibung</source>
        <comment>4067</comment>
        <translation>File                               Mult.  Description</translation>
    </message>
    <message>
        <source>Datei                              Mult. Zeit [s] Beschreibung</source>
        <comment>4068</comment>
        <translation>File                               Mult. Time [s] Description</translation>
    </message>
    <message>
        <source>Kanalbeschreibung</source>
        <comment>4081</comment>
        <translation>Channel description</translation>
    </message>
    <message>
        <source>Bereichsüberschreitung</source>
        <comment>35423</comment>
        <translation>Range exceeded</translation>
    </message>
    <message>
        <source>
Fehler beim Lesen des aufsteigenden Zyklus !
					</source>
        <comment>35428</comment>
        <translation>
Error reading the ascending cycle !
					</translation>
    </message>
    <message>
        <source>
Fehler beim Lesen des absteigenden Zyklus !
					</source>
        <comment>35429</comment>
        <translation>
Error reading the descending cycle !
					</translation>
    </message>
    <message>
        <source>
Fehler beim Lesen des Zyklus !
					</source>
        <comment>35430</comment>
        <translation>
Error reading the cycle !
					</translation>
    </message>
    <message>
        <source>
Kanal  </source>
        <comment>35431</comment>
        <translation>
Channel  </translation>
    </message>
    <message>
        <source>
Ungültiger Messwert (keine endliche Zahl) - Kanal nicht gezählt !
</source>
        <comment>35433</comment>
        <translation>
Invalid measured value (not a finite number) - channel not counted !
</translation>
    </message>
    <message>
        <source>Rainflow - Klassierung</source>
        <comment>35512</comment>
        <translation>Rainflow counting</translation>
    </message>
    <message>
        <source>Objekt               : </source>
        <comment>35539</comment>
        <translation>Object               : </translation>
    </message>
    <message>
        <source>Pfad    : </source>
        <comment>35809</comment>
        <translation>Path    : </translation>
    </message>
    <message>
        <source>linear</source>
        <comment>4207</comment>
        <translation>linear</translation>
    </message>
    <message>
        <source>logarithmisch</source>
        <comment>4208</comment>
        <translation>logarithmic</translation>
    </message>
    <message>
        <source>Amplitude linear</source>
        <comment>4209</comment>
        <translation>Amplitude linear</translation>
    </message>
    <message>
        <source>Amplitude logarithmisch</source>
        <comment>4210</comment>
        <translation>Amplitude logarithmic</translation>
    </message>
    <message>
        <source>Power linear</source>
        <comment>4211</comment>
        <translation>Power linear</translation>
    </message>
    <message>
        <source>Power logarithmisch</source>
        <comment>4212</comment>
        <translation>Power logarithmic</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <comment>4231</comment>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <comment>61228</comment>
        <translation>Iterations</translation>
    </message>
    <message>
        <source>Einstellung</source>
        <comment>1547</comment>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Fehler in Faktor !</source>
        <comment>35453</comment>
        <translation>Error in factor !</translation>
    </message>
    <message>
        <source>Kollektivbearbeitung</source>
        <comment>35520</comment>
        <translation>Spectrum editing</translation>
    </message>
    <message>
        <source>%s:
Zähldatei kann nicht gelesen werden !</source>
        <comment>39401</comment>
        <translation>%s:
The counting file cannot be read !</translation>
    </message>
    <message>
        <source>%s passt nicht zu %s (Matrixtyp, Kanal- oder Klassenanzahl) !
Kollektiv wird nicht berechnet.</source>
        <comment>39402</comment>
        <translation>%s does not match %s (matrix type, number of channels or classes) !
The spectrum is not calculated.</translation>
    </message>
    <message>
        <source>%s:
Ergebnisdatei kann nicht geschrieben werden !</source>
        <comment>39403</comment>
        <translation>%s:
The result file cannot be written !</translation>
    </message>
    <message>
        <source>
*** Unvollständig: nur %d von %d Dateien ausgewertet ***
</source>
        <comment>39404</comment>
        <translation>
*** Incomplete: only %d of %d files evaluated ***
</translation>
    </message>
    <message>
        <source>Alle Faktoren sind 0 !
Kollektiv wird nicht berechnet.</source>
        <comment>39405</comment>
        <translation>All factors are 0 !
The spectrum is not calculated.</translation>
    </message>
    <message>
        <source>Nicht zu jeder Datei gibt es eine *.RAI Datei !
Kollektiv wird nicht berechnet.</source>
        <comment>39406</comment>
        <translation>Not every file has a *.RAI file !
The spectrum is not calculated.</translation>
    </message>
    <message>
        <source>:
Prüfdatei konnte nicht geschrieben werden !</source>
        <comment>39407</comment>
        <translation>:
The test file could not be written !</translation>
    </message>
    <message>
        <source>Datei</source>
        <comment>1596</comment>
        <translation>File</translation>
    </message>
    <message>
        <source>Daten - Konvertierung (Min und Max berechnen)</source>
        <comment>1620</comment>
        <translation>Data conversion (calculate min and max)</translation>
    </message>
    <message>
        <source>Ordner %s  existiert nicht! Erstellen?</source>
        <comment>1622</comment>
        <translation>Folder %s  does not exist! Create it?</translation>
    </message>
    <message>
        <source>Ordner erstellen</source>
        <comment>1623</comment>
        <translation>Create folder</translation>
    </message>
    <message>
        <source>Datei %s existiert! Überschreiben?</source>
        <comment>1624</comment>
        <translation>File %s exists! Overwrite?</translation>
    </message>
    <message>
        <source>Die Datei %s ist vorhanden! 
Bitte anderen Namen oder Verzeichnis wählen!</source>
        <comment>4055</comment>
        <translation>The file %s exists! 
Please choose another name or folder!</translation>
    </message>
    <message>
        <source>Textkonvertierung</source>
        <comment>35523</comment>
        <translation>Text conversion</translation>
    </message>
    <message>
        <source>Berechne Extremwerte</source>
        <comment>35524</comment>
        <translation>Calculating extreme values</translation>
    </message>
    <message>
        <source>Daten - Konvertierung</source>
        <comment>35529</comment>
        <translation>Data conversion</translation>
    </message>
    <message>
        <source>Berechnung der Punkteanzahl</source>
        <comment>35592</comment>
        <translation>Calculation of the number of points</translation>
    </message>
    <message>
        <source>Die Textdatei hat mehr als %d Spalten und kann nicht konvertiert werden!</source>
        <comment>35609</comment>
        <translation>The text file has more than %d columns and cannot be converted!</translation>
    </message>
    <message>
        <source>Die Zwischendatei konnte nicht geschrieben werden!</source>
        <comment>35610</comment>
        <translation>The intermediate file could not be written!</translation>
    </message>
    <message>
        <source>Kanalanzahl unterschiedlich zwischen 
Referenzdatei und Datei!</source>
        <comment>1651</comment>
        <translation>Different number of channels in the 
reference file and the file!</translation>
    </message>
    <message>
        <source>Flextest Dauerlaufüberwachung INAKTIV</source>
        <comment>4192</comment>
        <translation>Flextest endurance run monitoring INACTIVE</translation>
    </message>
    <message>
        <source>Flextest Dauerlaufüberwachung AKTIV</source>
        <comment>4193</comment>
        <translation>Flextest endurance run monitoring ACTIVE</translation>
    </message>
    <message>
        <source>Start Überwachung</source>
        <comment>4194</comment>
        <translation>Start monitoring</translation>
    </message>
    <message>
        <source>Stoppe Überwachung</source>
        <comment>4195</comment>
        <translation>Stop monitoring</translation>
    </message>
    <message>
        <source>Schädigungsüberwachung nicht aktiv!
Keine Datei definiert!</source>
        <comment>4246</comment>
        <translation>Damage monitoring not active!
No file defined!</translation>
    </message>
    <message>
        <source>Mult.</source>
        <comment>1593</comment>
        <translation>Mult.</translation>
    </message>
    <message>
        <source>Referenz-Datei(en)</source>
        <comment>4048</comment>
        <translation>Reference file(s)</translation>
    </message>
    <message>
        <source>Ref</source>
        <comment>4050</comment>
        <translation>Ref</translation>
    </message>
    <message>
        <source>Messabschnitt</source>
        <comment>35568</comment>
        <translation>Measurement section</translation>
    </message>
    <message>
        <source>Zeichne Rahmen
Zeichne Rahmen</source>
        <comment>141</comment>
        <translation>Draw frame
Draw frame</translation>
    </message>
    <message>
        <source>Matrix Datei (*.MTX)|*.MTX| Powerspectrum (*.PSD)|*.PSD|Crossspectrum (*.CSD)|*.CSD|Transfer Matrix (*.TRN)|*.TRN|Inverse Matrix (*.INV)|*.INV|Expanded Matrix (*.EXP)|*.EXP|Alle Dateien (*.*)|*.*|</source>
        <comment>35467</comment>
        <translation>Matrix file (*.MTX)|*.MTX| Power spectrum (*.PSD)|*.PSD|Cross spectrum (*.CSD)|*.CSD|Transfer matrix (*.TRN)|*.TRN|Inverse matrix (*.INV)|*.INV|Expanded matrix (*.EXP)|*.EXP|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Schließen</source>
        <comment>35783</comment>
        <translation>Close</translation>
    </message>
    <message>
        <source>Linienstärke...</source>
        <comment>35787</comment>
        <translation>Line width...</translation>
    </message>
    <message>
        <source>Kopfzeile anzeigen</source>
        <comment>35788</comment>
        <translation>Show header line</translation>
    </message>
    <message>
        <source>Messabschnitt anzeigen</source>
        <comment>35789</comment>
        <translation>Show measurement section</translation>
    </message>
    <message>
        <source>Font Achsbeschriftung...</source>
        <comment>35793</comment>
        <translation>Axis label font...</translation>
    </message>
    <message>
        <source>Font Kommentar...</source>
        <comment>35794</comment>
        <translation>Comment font...</translation>
    </message>
    <message>
        <source>Kommentar einfügen</source>
        <comment>35804</comment>
        <translation>Insert comment</translation>
    </message>
    <message>
        <source>Beschriftung anzeigen</source>
        <comment>35805</comment>
        <translation>Show labels</translation>
    </message>
    <message>
        <source>Raster anzeigen</source>
        <comment>35806</comment>
        <translation>Show grid</translation>
    </message>
    <message>
        <source>Parameteroptimierung für Rekonstruktion</source>
        <comment>149</comment>
        <translation>Parameter optimization for reconstruction</translation>
    </message>
    <message>
        <source>Erstellen der Lastzyklen</source>
        <comment>151</comment>
        <translation>Creating the load cycles</translation>
    </message>
    <message>
        <source>Es wurde eine zu große Anzahl von Lastspielen gefunden ! 
 Der angegebene Zeitfaktor wird automatisch geändert ! 
 
 Es kann jedoch auch die Amplitudenhysterese gesetzt werden !</source>
        <comment>152</comment>
        <translation>Too large a number of load cycles was found ! 
 The given time factor is changed automatically ! 
 
 The amplitude hysteresis can also be set, though !</translation>
    </message>
    <message>
        <source>Korrektur des Zeitfaktors erforderlich!</source>
        <comment>153</comment>
        <translation>Correction of the time factor required!</translation>
    </message>
    <message>
        <source>Subscription Datei (*.fko)|*.fko|(*.eko)|*.eko|Alle Dateien(*.*)|*.*|</source>
        <comment>4175</comment>
        <translation>Subscription file (*.fko)|*.fko|(*.eko)|*.eko|All files(*.*)|*.*|</translation>
    </message>
    <message>
        <source>Kollektiv-Datei (*.FKO)|*.FKO|Kollektiv-Datei (*.EKO)|*.EKO|Alle Dateien (*.*)|*.*|</source>
        <comment>35649</comment>
        <translation>Spectrum file (*.FKO)|*.FKO|Spectrum file (*.EKO)|*.EKO|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Erstellen der Ergebnisdatei</source>
        <comment>35699</comment>
        <translation>Creating the result file</translation>
    </message>
    <message>
        <source>Das Kollektiv hat %lld Lastwechsel, eine Lastfolge nimmt höchstens %lld auf !
Bitte die Amplitudenhysterese erhöhen.</source>
        <comment>39460</comment>
        <translation>The spectrum has %lld load reversals, a load sequence holds at most %lld !
Please increase the amplitude hysteresis.</translation>
    </message>
    <message>
        <source>Die Klassierung der Eingabedatei ist ungültig (Klassenanzahl, Minimum, Maximum) !</source>
        <comment>39461</comment>
        <translation>The counting of the input file is invalid (number of classes, minimum, maximum) !</translation>
    </message>
    <message>
        <source>Zeile %d: Klasse außerhalb der Klassierung !</source>
        <comment>39462</comment>
        <translation>Line %d: class outside the counting !</translation>
    </message>
    <message>
        <source>%s:
Ergebnisdatei kann nicht geschrieben werden !</source>
        <comment>39463</comment>
        <translation>%s:
The result file cannot be written !</translation>
    </message>
    <message>
        <source>Berechne Extremwerte</source>
        <comment>1591</comment>
        <translation>Calculating extreme values</translation>
    </message>
    <message>
        <source>Kein Fehler!</source>
        <comment>1602</comment>
        <translation>No error!</translation>
    </message>
    <message>
        <source>Zuwenig Speicher!</source>
        <comment>1603</comment>
        <translation>Not enough memory!</translation>
    </message>
    <message>
        <source>Konnte Martrix-Datei nicht öffnen!
</source>
        <comment>1604</comment>
        <translation>Could not open the matrix file!
</translation>
    </message>
    <message>
        <source>Die Anzahl der Reihen ist nicht definiert!
</source>
        <comment>1605</comment>
        <translation>The number of rows is not defined!
</translation>
    </message>
    <message>
        <source>Die Anzahl der Spalten ist nicht definiert!
</source>
        <comment>1606</comment>
        <translation>The number of columns is not defined!
</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der Matrixwerte!
</source>
        <comment>1607</comment>
        <translation>Error reading the matrix values!
</translation>
    </message>
    <message>
        <source>Matrix %s und/oder
 %s konnte von Datei %s
 nicht geladen werden.</source>
        <comment>1608</comment>
        <translation>Matrix %s and/or
 %s could not be loaded from file %s
.</translation>
    </message>
    <message>
        <source>Berechnung der Ersatzkräfte</source>
        <comment>35582</comment>
        <translation>Calculation of the equivalent forces</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen der Datei: 
</source>
        <comment>35768</comment>
        <translation>Error opening the file: 
</translation>
    </message>
    <message>
        <source>Ersatzkräfte Berechnung nicht möglich!
 Fehlercode: %i</source>
        <comment>61232</comment>
        <translation>Equivalent force calculation not possible!
 Error code: %i</translation>
    </message>
    <message>
        <source>Error beim Öffnen der Ausgabe - Datei: </source>
        <comment>61233</comment>
        <translation>Error opening the output file: </translation>
    </message>
    <message>
        <source>"Frequenzgang (*.frf)|*.frf|Alle Dateien (*.*)|*.*|</source>
        <comment>4197</comment>
        <translation>"Frequency response (*.frf)|*.frf|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Daten lesen</source>
        <comment>4220</comment>
        <translation>Reading data</translation>
    </message>
    <message>
        <source>Daten schreiben</source>
        <comment>4221</comment>
        <translation>Writing data</translation>
    </message>
    <message>
        <source>Daten - Ausschneiden</source>
        <comment>35508</comment>
        <translation>Cut out data</translation>
    </message>
    <message>
        <source>Datenpunkte einfügen</source>
        <comment>35514</comment>
        <translation>Insert data points</translation>
    </message>
    <message>
        <source>Daten - Filtern</source>
        <comment>35515</comment>
        <translation>Filter data</translation>
    </message>
    <message>
        <source>Ungefilterte Bereiche schreiben</source>
        <comment>35516</comment>
        <translation>Write unfiltered ranges</translation>
    </message>
    <message>
        <source>Suche Störung</source>
        <comment>35587</comment>
        <translation>Search disturbance</translation>
    </message>
    <message>
        <source>Nächste Störung</source>
        <comment>35588</comment>
        <translation>Next disturbance</translation>
    </message>
    <message>
        <source>Filter-Datei (*.FIL)|*.fil|Alle Dateien (*.*)|*.*|</source>
        <comment>35435</comment>
        <translation>Filter file (*.FIL)|*.fil|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Delete-Datei (*.DEL)|*.del|Alle Dateien (*.*)|*.*|</source>
        <comment>35497</comment>
        <translation>Delete file (*.DEL)|*.del|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Delete-Datei *.DEL)|*.DEL|Alle Dateien (*.*)|*.*|</source>
        <comment>35603</comment>
        <translation>Delete file *.DEL)|*.DEL|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Filter Dateien (*.frf)|*.frf|Alle Dateien (*.*)|*.*||</source>
        <comment>4204</comment>
        <translation>Filter files (*.frf)|*.frf|All files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>Freq:</source>
        <comment>4205</comment>
        <translation>Freq:</translation>
    </message>
    <message>
        <source>Ampl:</source>
        <comment>4206</comment>
        <translation>Ampl:</translation>
    </message>
    <message>
        <source> ALLGEMEINES TREPPENKOLLEKTIV</source>
        <comment>1616</comment>
        <translation> GENERAL STEPPED SPECTRUM</translation>
    </message>
    <message>
        <source>2 dim. MIN-MAX Klassierung</source>
        <comment>1546</comment>
        <translation>2 dim. MIN-MAX counting</translation>
    </message>
    <message>
        <source>Wöhlerlinie</source>
        <comment>1548</comment>
        <translation>S-N curve</translation>
    </message>
    <message>
        <source>Nr 	 Kanalbezeichnung	Zeitpunkt	Maximum	Minimum	Amplitude	Hystere	Drehzahl
</source>
        <comment>1592</comment>
        <translation>No 	 Channel name	Time	Maximum	Minimum	Amplitude	Hysteresis	Speed
</translation>
    </message>
    <message>
        <source>Datei                : </source>
        <comment>35538</comment>
        <translation>File                 : </translation>
    </message>
    <message>
        <source>Reportdatei          : Ja</source>
        <comment>35560</comment>
        <translation>Report file          : Yes</translation>
    </message>
    <message>
        <source>Reportdatei          : Nein</source>
        <comment>35561</comment>
        <translation>Report file          : No</translation>
    </message>
    <message>
        <source>Endpunkt Auswertung  : </source>
        <comment>35570</comment>
        <translation>End point evaluation : </translation>
    </message>
    <message>
        <source>Klassenanzahl        : </source>
        <comment>35573</comment>
        <translation>Number of classes    : </translation>
    </message>
    <message>
        <source>Datenformat          : Klassierdaten</source>
        <comment>35574</comment>
        <translation>Data format          : Counting data</translation>
    </message>
    <message>
        <source>Anzahl Klassierungen : </source>
        <comment>35594</comment>
        <translation>Number of countings  : </translation>
    </message>
    <message>
        <source>Messabschnitt        : </source>
        <comment>35668</comment>
        <translation>Measurement section  : </translation>
    </message>
    <message>
        <source>                   Beilagen Text             </source>
        <comment>35400</comment>
        <translation>                   Enclosure text             </translation>
    </message>
    <message>
        <source>%s: diese Datei enthält keine Rainflow-Matrix; die größten Amplituden werden nicht bestimmt.</source>
        <comment>35960</comment>
        <translation>%s: this file holds no rainflow matrix; the largest amplitudes are not determined.</translation>
    </message>
    <message>
        <source>Berechne Datei %i von %i </source>
        <comment>1649</comment>
        <translation>Calculating file %i of %i </translation>
    </message>
    <message>
        <source>Bearbeite: </source>
        <comment>1650</comment>
        <translation>Processing: </translation>
    </message>
    <message>
        <source>Bearbeite: Schreibe PSD </source>
        <comment>4164</comment>
        <translation>Processing: Writing PSD </translation>
    </message>
    <message>
        <source>Bearbeite: Schreibe TRN  </source>
        <comment>4165</comment>
        <translation>Processing: Writing TRN  </translation>
    </message>
    <message>
        <source>Progress</source>
        <comment>116</comment>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Bit-Auflösung</source>
        <comment>4098</comment>
        <translation>Bit resolution</translation>
    </message>
    <message>
        <source>Anzahl der Headerzeile darf nicht kleiner als %i sein!</source>
        <comment>4099</comment>
        <translation>The number of header lines must not be less than %i!</translation>
    </message>
    <message>
        <source>Excel-Dokumente (*.xls;*xlsx)|*.xls;*.xlsx|Alle Dateien (*.*)|*.*|</source>
        <comment>4213</comment>
        <translation>Excel documents (*.xls;*xlsx)|*.xls;*.xlsx|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Falsche Formatierung der Exceldatei!
Bitte überprüfen!</source>
        <comment>4219</comment>
        <translation>Wrong formatting of the Excel file!
Please check!</translation>
    </message>
    <message>
        <source>WARNING</source>
        <comment>35464</comment>
        <translation>WARNING</translation>
    </message>
    <message>
        <source>CONFIG-File (*.RCO)|*.RCO|DRIVE (*.DCO)|*.DCO|</source>
        <comment>35468</comment>
        <translation>CONFIG-File (*.RCO)|*.RCO|DRIVE (*.DCO)|*.DCO|</translation>
    </message>
    <message>
        <source>Text Dateien (*.ASC)|*.ASC|Text Dateien (*.CSV)|*.CSV|Text Dateien (*.TXT)|*.TXT|Alle Dateien (*.*)|*.*|</source>
        <comment>35491</comment>
        <translation>Text files (*.ASC)|*.ASC|Text files (*.CSV)|*.CSV|Text files (*.TXT)|*.TXT|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>
Dateien mit Extension *.DAT u. *.RMS sind nicht erlaubt!!</source>
        <comment>35501</comment>
        <translation>
Files with the extension *.DAT and *.RMS are not allowed!!</translation>
    </message>
    <message>
        <source>PNr.</source>
        <comment>35701</comment>
        <translation>PNo.</translation>
    </message>
    <message>
        <source>TimePlotToWord</source>
        <comment>35772</comment>
        <translation>TimePlotToWord</translation>
    </message>
    <message>
        <source>Es wurde keine Wöhlerlinie ausgewählt</source>
        <comment>35629</comment>
        <translation>No S-N curve was chosen</translation>
    </message>
    <message>
        <source>Es ist keine Wöhlerlinie in Datei vorhanden oder Datei ist beschädigt</source>
        <comment>35630</comment>
        <translation>There is no S-N curve in the file or the file is damaged</translation>
    </message>
    <message>
        <source>Schädigung           : </source>
        <comment>1600</comment>
        <translation>Damage               : </translation>
    </message>
    <message>
        <source>Schädigungs äqu. Amplitude : </source>
        <comment>1601</comment>
        <translation>Damage equiv. amplitude    : </translation>
    </message>
    <message>
        <source>Messzeit             : </source>
        <comment>35595</comment>
        <translation>Measuring time       : </translation>
    </message>
    <message>
        <source>Klassierte  Zeit     : </source>
        <comment>35596</comment>
        <translation>Counted  time        : </translation>
    </message>
    <message>
        <source>Klassenbreite        : </source>
        <comment>35597</comment>
        <translation>Class width          : </translation>
    </message>
    <message>
        <source>2-DIM Verweildauer-Klassierung</source>
        <comment>35598</comment>
        <translation>2-DIM dwell time counting</translation>
    </message>
    <message>
        <source>3-DIM Verweildauer-Klassierung</source>
        <comment>35599</comment>
        <translation>3-DIM dwell time counting</translation>
    </message>
    <message>
        <source>Kanal %d keine Schädigung vorhanden!</source>
        <comment>4149</comment>
        <translation>Channel %d has no damage!</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <comment>35659</comment>
        <translation>Note</translation>
    </message>
    <message>
        <source>Luran-Datei (*.RMS)|*.RMS|RPC-Datei (*.TIM)|*.TIM|RPC-Response (*.RSP)|*.RSP|RPC-Drive (*.DRV)|*.DRV|PRC-Drive (*.WDR)|*.WDR|RPC-Desired (*.DES)|*.DES|PK/DIADAGO-Daten  (*.DAT)|*.DAT|NCODE-Datei(*.DAC)|*.DAC|Alle Dateien (*.*)|*.*|</source>
        <comment>35394</comment>
        <translation>Luran file (*.RMS)|*.RMS|RPC file (*.TIM)|*.TIM|RPC response (*.RSP)|*.RSP|RPC drive (*.DRV)|*.DRV|PRC drive (*.WDR)|*.WDR|RPC desired (*.DES)|*.DES|PK/DIADAGO data  (*.DAT)|*.DAT|NCODE file(*.DAC)|*.DAC|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Dateien im Projekt haben verschiedene KALIBRIERFAKTOREN!!!!!</source>
        <comment>35562</comment>
        <translation>Files in the project have different CALIBRATION FACTORS!!!!!</translation>
    </message>
    <message>
        <source>Dateien im Projekt: </source>
        <comment>35564</comment>
        <translation>Files in the project: </translation>
    </message>
    <message>
        <source>Dateiname                               Startpkt       Endpkt       MaxEndpkt</source>
        <comment>35565</comment>
        <translation>File name                               First pt       Last pt      MaxLast pt</translation>
    </message>
    <message>
        <source>    Nr.:   Bezeichnung         Minimum     Maximum     abs.Max     dyn. Aussteuerung</source>
        <comment>4190</comment>
        <translation>    No.:   Name                Minimum     Maximum     abs.Max     dyn. full scale</translation>
    </message>
    <message>
        <source>Schreibe Kalibrierfaktoren</source>
        <comment>35525</comment>
        <translation>Writing calibration factors</translation>
    </message>
    <message>
        <source>ACHTUNG!!!! Dieser File dient als Information 
             Änderungen haben KEINEN Einfluß auf die Daten-Verarbeitung!!
</source>
        <comment>35651</comment>
        <translation>ATTENTION!!!! This file serves as information 
             Changes have NO effect on the data processing!!
</translation>
    </message>
    <message>
        <source>Meßobjekt:                </source>
        <comment>35652</comment>
        <translation>Test object:              </translation>
    </message>
    <message>
        <source>
Datei	Beschreibung	Datum der Messung	Zeit	Dauer	Abtastrate
</source>
        <comment>35653</comment>
        <translation>
File	Description	Date of measurement	Time	Duration	Sample rate
</translation>
    </message>
    <message>
        <source>100%  </source>
        <comment>33334</comment>
        <translation>100%  </translation>
    </message>
    <message>
        <source>Statistik Dateien (*.STC)|*.stc|Schad. Dateien (*.FAT)|*.FAT|Text Dateien (*.TXT)|*.txt|Formel Dateien (*.FML)|*,fml|Alle Dateien (*.*)|*.*|</source>
        <comment>35396</comment>
        <translation>Statistics files (*.STC)|*.stc|Damage files (*.FAT)|*.FAT|Text files (*.TXT)|*.txt|Formula files (*.FML)|*,fml|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>MS Sans Serif</source>
        <comment>35470</comment>
        <translation>MS Sans Serif</translation>
    </message>
    <message>
        <source>KOLVAR-Lab</source>
        <comment>57344</comment>
        <translation>KOLVAR-Lab</translation>
    </message>
    <message>
        <source>Berechnung der opt. Aussteuerung</source>
        <comment>35586</comment>
        <translation>Calculation of the opt. full scale</translation>
    </message>
    <message>
        <source>keine Rainflow-Matrix (Matrixtyp 400)!</source>
        <comment>39420</comment>
        <translation>no rainflow matrix (matrix type 400)!</translation>
    </message>
    <message>
        <source>Die neue Klassenanzahl muss zwischen 1 und %d liegen!</source>
        <comment>39422</comment>
        <translation>The new number of classes must be between 1 and %d!</translation>
    </message>
    <message>
        <source>Sicherungskopie konnte nicht angelegt werden:
%s</source>
        <comment>39423</comment>
        <translation>The backup copy could not be created:
%s</translation>
    </message>
    <message>
        <source>Die Datei hat weniger als 16 Kanäle und kann nicht repariert werden!</source>
        <comment>39424</comment>
        <translation>The file has fewer than 16 channels and cannot be repaired!</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <comment>1551</comment>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Ja</source>
        <comment>1575</comment>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <comment>1576</comment>
        <translation>No</translation>
    </message>
    <message>
        <source>Resampling Report</source>
        <comment>4228</comment>
        <translation>Resampling report</translation>
    </message>
    <message>
        <source>Zeit-Darstellung</source>
        <comment>35763</comment>
        <translation>Time display</translation>
    </message>
    <message>
        <source>Word-Dokumente (*.doc;*docx)|*.doc;*.docx|Alle Dateien (*.*)|*.*|</source>
        <comment>35765</comment>
        <translation>Word documents (*.doc;*docx)|*.doc;*.docx|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>x1:   	 %.3f s 	 %d Punkte</source>
        <comment>4101</comment>
        <translation>x1:   	 %.3f s 	 %d points</translation>
    </message>
    <message>
        <source>x2:   	 %.3f s 	 %d Punkte</source>
        <comment>4102</comment>
        <translation>x2:   	 %.3f s 	 %d points</translation>
    </message>
    <message>
        <source>delta t:	 %.3f s 	 %d Punkte</source>
        <comment>4103</comment>
        <translation>delta t:	 %.3f s 	 %d points</translation>
    </message>
    <message>
        <source>1/delta t:	 not definded</source>
        <comment>4104</comment>
        <translation>1/delta t:	 not defined</translation>
    </message>
    <message>
        <source>Frequenz	 %.3g Hz</source>
        <comment>4105</comment>
        <translation>Frequency	 %.3g Hz</translation>
    </message>
    <message>
        <source>1/delta t:	 %.3f Hz</source>
        <comment>4106</comment>
        <translation>1/delta t:	 %.3f Hz</translation>
    </message>
    <message>
        <source>Lesen der Daten</source>
        <comment>35578</comment>
        <translation>Reading the data</translation>
    </message>
    <message>
        <source>Berechnung der Faktoren</source>
        <comment>35579</comment>
        <translation>Calculation of the factors</translation>
    </message>
    <message>
        <source>Luran-Datei (*.RMS)|*.RMS|RPC-Zeitdaten (*.TIM)|*.TIM|RPC-Response (*.RSP)|*.RSP|RPC-Drive (*.DRV)|*DRV|RPC-Desired (*.DES)|*.DES|PK/DIADAGO-Daten  (*.DAT)|*.DAT|NCODE-Datei(*.DAC)|*.DAC|Delete-Datei (*.DEL)|*.DEL|Alle Dateien (*.*)|*.*|</source>
        <comment>35604</comment>
        <translation>Luran file (*.RMS)|*.RMS|RPC time data (*.TIM)|*.TIM|RPC response (*.RSP)|*.RSP|RPC drive (*.DRV)|*DRV|RPC desired (*.DES)|*.DES|PK/DIADAGO data  (*.DAT)|*.DAT|NCODE file(*.DAC)|*.DAC|Delete file (*.DEL)|*.DEL|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Zielverzeichnis:</source>
        <comment>35650</comment>
        <translation>Target folder:</translation>
    </message>
    <message>
        <source>Enter an integer.</source>
        <comment>61712</comment>
        <translation>Enter an integer.</translation>
    </message>
    <message>
        <source>Enter a number.</source>
        <comment>61713</comment>
        <translation>Enter a number.</translation>
    </message>
    <message>
        <source>Enter an integer between %1 and %2.</source>
        <comment>61714</comment>
        <translation>Enter an integer between %1 and %2.</translation>
    </message>
    <message>
        <source>Enter a number between %1 and %2.</source>
        <comment>61715</comment>
        <translation>Enter a number between %1 and %2.</translation>
    </message>
    <message>
        <source>Enter no more than %1 characters.</source>
        <comment>61716</comment>
        <translation>Enter no more than %1 characters.</translation>
    </message>
    <message>
        <source>Please select a button.</source>
        <comment>61717</comment>
        <translation>Please select a button.</translation>
    </message>
    <message>
        <source>Enter an integer between 0 and 255.</source>
        <comment>61718</comment>
        <translation>Enter an integer between 0 and 255.</translation>
    </message>
    <message>
        <source>Enter a positive integer.</source>
        <comment>61719</comment>
        <translation>Enter a positive integer.</translation>
    </message>
    <message>
        <source>scroll</source>
        <comment>4044</comment>
        <translation>scroll</translation>
    </message>
    <message>
        <source>Projektdatei (*.PRJ)|*.PRJ|LURAN-Datei (*.RMS)|*.rms|RPC-Datei (*.TIM)|*.TIM|RPC-Response (*.RSP)|*.RSP|RPC-Drive (*.DRV)|*.DRV|PK/DIADAGO-Datei(*.DAT)|*.DAT|NCODE-Datei(*.DAC)|*.DAC|Rainflow-Datei (*.RAI)|*.rai|Verweildauer-Datei (*.VW*)|*.VW*|Matrixdatei (*.MFF)|*.MFF|Statistik Datei (*.STC)|*.STC|Formel (*.FML)|*.FML|Report (*.LOG)|*.LOG|Schad.Datei (*.FAT)|*.fat|Klassierprojekt (*.PRC)|*.PRC|Alle Dateien (*.*)|*.*|</source>
        <comment>35395</comment>
        <translation>Project file (*.PRJ)|*.PRJ|LURAN file (*.RMS)|*.rms|RPC file (*.TIM)|*.TIM|RPC response (*.RSP)|*.RSP|RPC drive (*.DRV)|*.DRV|PK/DIADAGO file(*.DAT)|*.DAT|NCODE file(*.DAC)|*.DAC|Rainflow file (*.RAI)|*.rai|Dwell time file (*.VW*)|*.VW*|Matrix file (*.MFF)|*.MFF|Statistics file (*.STC)|*.STC|Formula (*.FML)|*.FML|Report (*.LOG)|*.LOG|Damage file (*.FAT)|*.fat|Counting project (*.PRC)|*.PRC|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Relativer Schädigungswert</source>
        <comment>61229</comment>
        <translation>Relative damage value</translation>
    </message>
    <message>
        <source>KOLVAR-Lab</source>
        <comment>129</comment>
        <translation>KOLVAR-Lab</translation>
    </message>
    <message>
        <source>Kein Bild geladen</source>
        <comment>130</comment>
        <translation>No picture loaded</translation>
    </message>
    <message>
        <source>Save Error, status = %d, Win32Error = %d</source>
        <comment>131</comment>
        <translation>Save Error, status = %d, Win32Error = %d</translation>
    </message>
    <message>
        <source>Load Error, status = %d, Win32Error = %d</source>
        <comment>136</comment>
        <translation>Load Error, status = %d, Win32Error = %d</translation>
    </message>
    <message>
        <source>BMP</source>
        <comment>44000</comment>
        <translation>BMP</translation>
    </message>
    <message>
        <source>JPEG</source>
        <comment>44001</comment>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>GIF</source>
        <comment>44002</comment>
        <translation>GIF</translation>
    </message>
    <message>
        <source>TIFF</source>
        <comment>44003</comment>
        <translation>TIFF</translation>
    </message>
    <message>
        <source>PNG</source>
        <comment>44004</comment>
        <translation>PNG</translation>
    </message>
    <message>
        <source>WebP</source>
        <comment>44005</comment>
        <translation>WebP</translation>
    </message>
    <message>
        <source>ICO</source>
        <comment>44006</comment>
        <translation>ICO</translation>
    </message>
    <message>
        <source>CUR</source>
        <comment>44007</comment>
        <translation>CUR</translation>
    </message>
    <message>
        <source>ICNS</source>
        <comment>44008</comment>
        <translation>ICNS</translation>
    </message>
    <message>
        <source>PPM</source>
        <comment>44009</comment>
        <translation>PPM</translation>
    </message>
    <message>
        <source>PGM</source>
        <comment>44010</comment>
        <translation>PGM</translation>
    </message>
    <message>
        <source>PBM</source>
        <comment>44011</comment>
        <translation>PBM</translation>
    </message>
    <message>
        <source>XBM</source>
        <comment>44012</comment>
        <translation>XBM</translation>
    </message>
    <message>
        <source>XPM</source>
        <comment>44013</comment>
        <translation>XPM</translation>
    </message>
    <message>
        <source>SVG</source>
        <comment>44014</comment>
        <translation>SVG</translation>
    </message>
    <message>
        <source>SVGZ</source>
        <comment>44015</comment>
        <translation>SVGZ</translation>
    </message>
    <message>
        <source>TGA</source>
        <comment>44016</comment>
        <translation>TGA</translation>
    </message>
    <message>
        <source>WBMP</source>
        <comment>44017</comment>
        <translation>WBMP</translation>
    </message>
    <message>
        <source>JPEG 2000</source>
        <comment>44018</comment>
        <translation>JPEG 2000</translation>
    </message>
    <message>
        <source>HEIF</source>
        <comment>44019</comment>
        <translation>HEIF</translation>
    </message>
    <message>
        <source>MNG</source>
        <comment>44020</comment>
        <translation>MNG</translation>
    </message>
    <message>
        <source>Format</source>
        <comment>44060</comment>
        <translation>Format</translation>
    </message>
    <message>
        <source>Pixelformat</source>
        <comment>44061</comment>
        <translation>Pixel format</translation>
    </message>
    <message>
        <source>Größe (Pixel)</source>
        <comment>44062</comment>
        <translation>Size (pixels)</translation>
    </message>
    <message>
        <source>Physikalische Größe</source>
        <comment>44063</comment>
        <translation>Physical size</translation>
    </message>
    <message>
        <source>Auflösung (dpi)</source>
        <comment>44064</comment>
        <translation>Resolution (dpi)</translation>
    </message>
    <message>
        <source>Eigenschaften</source>
        <comment>44065</comment>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Unbekanntes Tag %u</source>
        <comment>44066</comment>
        <translation>Unknown tag %u</translation>
    </message>
    <message>
        <source>keine</source>
        <comment>44067</comment>
        <translation>none</translation>
    </message>
    <message>
        <source>Datei</source>
        <comment>44068</comment>
        <translation>File</translation>
    </message>
    <message>
        <source>Dateigröße: %u Bytes (obere 32 Bit: %u)</source>
        <comment>44069</comment>
        <translation>File size: %u bytes (upper 32 bits: %u)</translation>
    </message>
    <message>
        <source>Erstellt</source>
        <comment>44070</comment>
        <translation>Created</translation>
    </message>
    <message>
        <source>Letzter Zugriff</source>
        <comment>44071</comment>
        <translation>Last accessed</translation>
    </message>
    <message>
        <source>Geändert</source>
        <comment>44072</comment>
        <translation>Modified</translation>
    </message>
    <message>
        <source>GPS Version ID</source>
        <comment>44100</comment>
        <translation>GPS Version ID</translation>
    </message>
    <message>
        <source>GPS Latitude Ref</source>
        <comment>44101</comment>
        <translation>GPS Latitude Ref</translation>
    </message>
    <message>
        <source>GPS Latitude</source>
        <comment>44102</comment>
        <translation>GPS Latitude</translation>
    </message>
    <message>
        <source>GPS Longitude Ref</source>
        <comment>44103</comment>
        <translation>GPS Longitude Ref</translation>
    </message>
    <message>
        <source>GPS Longitude</source>
        <comment>44104</comment>
        <translation>GPS Longitude</translation>
    </message>
    <message>
        <source>GPS Altitude Ref</source>
        <comment>44105</comment>
        <translation>GPS Altitude Ref</translation>
    </message>
    <message>
        <source>GPS Altitude</source>
        <comment>44106</comment>
        <translation>GPS Altitude</translation>
    </message>
    <message>
        <source>GPS Time Stamp</source>
        <comment>44107</comment>
        <translation>GPS Time Stamp</translation>
    </message>
    <message>
        <source>GPS Satellites</source>
        <comment>44108</comment>
        <translation>GPS Satellites</translation>
    </message>
    <message>
        <source>GPS Status</source>
        <comment>44109</comment>
        <translation>GPS Status</translation>
    </message>
    <message>
        <source>GPS Measure Mode</source>
        <comment>44110</comment>
        <translation>GPS Measure Mode</translation>
    </message>
    <message>
        <source>GPS DOP</source>
        <comment>44111</comment>
        <translation>GPS DOP</translation>
    </message>
    <message>
        <source>GPS Speed Ref</source>
        <comment>44112</comment>
        <translation>GPS Speed Ref</translation>
    </message>
    <message>
        <source>GPS Speed</source>
        <comment>44113</comment>
        <translation>GPS Speed</translation>
    </message>
    <message>
        <source>GPS Track Ref</source>
        <comment>44114</comment>
        <translation>GPS Track Ref</translation>
    </message>
    <message>
        <source>GPS Track</source>
        <comment>44115</comment>
        <translation>GPS Track</translation>
    </message>
    <message>
        <source>GPS Img Direction Ref</source>
        <comment>44116</comment>
        <translation>GPS Img Direction Ref</translation>
    </message>
    <message>
        <source>GPS Img Direction</source>
        <comment>44117</comment>
        <translation>GPS Img Direction</translation>
    </message>
    <message>
        <source>GPS Map Datum</source>
        <comment>44118</comment>
        <translation>GPS Map Datum</translation>
    </message>
    <message>
        <source>GPS Dest Latitude Ref</source>
        <comment>44119</comment>
        <translation>GPS Dest Latitude Ref</translation>
    </message>
    <message>
        <source>GPS Dest Latitude</source>
        <comment>44120</comment>
        <translation>GPS Dest Latitude</translation>
    </message>
    <message>
        <source>GPS Dest Longitude Ref</source>
        <comment>44121</comment>
        <translation>GPS Dest Longitude Ref</translation>
    </message>
    <message>
        <source>GPS Dest Longitude</source>
        <comment>44122</comment>
        <translation>GPS Dest Longitude</translation>
    </message>
    <message>
        <source>GPS Dest Bearing Ref</source>
        <comment>44123</comment>
        <translation>GPS Dest Bearing Ref</translation>
    </message>
    <message>
        <source>GPS Dest Bearing</source>
        <comment>44124</comment>
        <translation>GPS Dest Bearing</translation>
    </message>
    <message>
        <source>GPS Dest Distance Ref</source>
        <comment>44125</comment>
        <translation>GPS Dest Distance Ref</translation>
    </message>
    <message>
        <source>GPS Dest Distance</source>
        <comment>44126</comment>
        <translation>GPS Dest Distance</translation>
    </message>
    <message>
        <source>GPS Processing Method</source>
        <comment>44127</comment>
        <translation>GPS Processing Method</translation>
    </message>
    <message>
        <source>GPS Area Information</source>
        <comment>44128</comment>
        <translation>GPS Area Information</translation>
    </message>
    <message>
        <source>GPS Date Stamp</source>
        <comment>44129</comment>
        <translation>GPS Date Stamp</translation>
    </message>
    <message>
        <source>GPS Differential</source>
        <comment>44130</comment>
        <translation>GPS Differential</translation>
    </message>
    <message>
        <source>New Subfile Type</source>
        <comment>44131</comment>
        <translation>New Subfile Type</translation>
    </message>
    <message>
        <source>Subfile Type</source>
        <comment>44132</comment>
        <translation>Subfile Type</translation>
    </message>
    <message>
        <source>Image Width</source>
        <comment>44133</comment>
        <translation>Image Width</translation>
    </message>
    <message>
        <source>Image Length</source>
        <comment>44134</comment>
        <translation>Image Length</translation>
    </message>
    <message>
        <source>Bits Per Sample</source>
        <comment>44135</comment>
        <translation>Bits Per Sample</translation>
    </message>
    <message>
        <source>Compression</source>
        <comment>44136</comment>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Photometric Interpretation</source>
        <comment>44137</comment>
        <translation>Photometric Interpretation</translation>
    </message>
    <message>
        <source>Threshholding</source>
        <comment>44138</comment>
        <translation>Threshholding</translation>
    </message>
    <message>
        <source>Cell Width</source>
        <comment>44139</comment>
        <translation>Cell Width</translation>
    </message>
    <message>
        <source>Cell Length</source>
        <comment>44140</comment>
        <translation>Cell Length</translation>
    </message>
    <message>
        <source>Fill Order</source>
        <comment>44141</comment>
        <translation>Fill Order</translation>
    </message>
    <message>
        <source>Document Name</source>
        <comment>44142</comment>
        <translation>Document Name</translation>
    </message>
    <message>
        <source>Image Description</source>
        <comment>44143</comment>
        <translation>Image Description</translation>
    </message>
    <message>
        <source>Make</source>
        <comment>44144</comment>
        <translation>Make</translation>
    </message>
    <message>
        <source>Model</source>
        <comment>44145</comment>
        <translation>Model</translation>
    </message>
    <message>
        <source>Strip Offsets</source>
        <comment>44146</comment>
        <translation>Strip Offsets</translation>
    </message>
    <message>
        <source>Orientation</source>
        <comment>44147</comment>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>Samples Per Pixel</source>
        <comment>44148</comment>
        <translation>Samples Per Pixel</translation>
    </message>
    <message>
        <source>Rows Per Strip</source>
        <comment>44149</comment>
        <translation>Rows Per Strip</translation>
    </message>
    <message>
        <source>Strip Byte Counts</source>
        <comment>44150</comment>
        <translation>Strip Byte Counts</translation>
    </message>
    <message>
        <source>Min Sample Value</source>
        <comment>44151</comment>
        <translation>Min Sample Value</translation>
    </message>
    <message>
        <source>Max Sample Value</source>
        <comment>44152</comment>
        <translation>Max Sample Value</translation>
    </message>
    <message>
        <source>X Resolution</source>
        <comment>44153</comment>
        <translation>X Resolution</translation>
    </message>
    <message>
        <source>Y Resolution</source>
        <comment>44154</comment>
        <translation>Y Resolution</translation>
    </message>
    <message>
        <source>Planar Configuration</source>
        <comment>44155</comment>
        <translation>Planar Configuration</translation>
    </message>
    <message>
        <source>Page Name</source>
        <comment>44156</comment>
        <translation>Page Name</translation>
    </message>
    <message>
        <source>X Position</source>
        <comment>44157</comment>
        <translation>X Position</translation>
    </message>
    <message>
        <source>Y Position</source>
        <comment>44158</comment>
        <translation>Y Position</translation>
    </message>
    <message>
        <source>Free Offsets</source>
        <comment>44159</comment>
        <translation>Free Offsets</translation>
    </message>
    <message>
        <source>Free Byte Counts</source>
        <comment>44160</comment>
        <translation>Free Byte Counts</translation>
    </message>
    <message>
        <source>Gray Response Unit</source>
        <comment>44161</comment>
        <translation>Gray Response Unit</translation>
    </message>
    <message>
        <source>Gray Response Curve</source>
        <comment>44162</comment>
        <translation>Gray Response Curve</translation>
    </message>
    <message>
        <source>T4 Options</source>
        <comment>44163</comment>
        <translation>T4 Options</translation>
    </message>
    <message>
        <source>T6 Options</source>
        <comment>44164</comment>
        <translation>T6 Options</translation>
    </message>
    <message>
        <source>Resolution Unit</source>
        <comment>44165</comment>
        <translation>Resolution Unit</translation>
    </message>
    <message>
        <source>Page Number</source>
        <comment>44166</comment>
        <translation>Page Number</translation>
    </message>
    <message>
        <source>Transfer Function</source>
        <comment>44167</comment>
        <translation>Transfer Function</translation>
    </message>
    <message>
        <source>Software</source>
        <comment>44168</comment>
        <translation>Software</translation>
    </message>
    <message>
        <source>Date Time</source>
        <comment>44169</comment>
        <translation>Date Time</translation>
    </message>
    <message>
        <source>Artist</source>
        <comment>44170</comment>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Host Computer</source>
        <comment>44171</comment>
        <translation>Host Computer</translation>
    </message>
    <message>
        <source>Predictor</source>
        <comment>44172</comment>
        <translation>Predictor</translation>
    </message>
    <message>
        <source>White Point</source>
        <comment>44173</comment>
        <translation>White Point</translation>
    </message>
    <message>
        <source>Primary Chromaticities</source>
        <comment>44174</comment>
        <translation>Primary Chromaticities</translation>
    </message>
    <message>
        <source>Color Map</source>
        <comment>44175</comment>
        <translation>Color Map</translation>
    </message>
    <message>
        <source>Halftone Hints</source>
        <comment>44176</comment>
        <translation>Halftone Hints</translation>
    </message>
    <message>
        <source>Tile Width</source>
        <comment>44177</comment>
        <translation>Tile Width</translation>
    </message>
    <message>
        <source>Tile Length</source>
        <comment>44178</comment>
        <translation>Tile Length</translation>
    </message>
    <message>
        <source>Tile Offsets</source>
        <comment>44179</comment>
        <translation>Tile Offsets</translation>
    </message>
    <message>
        <source>Tile Byte Counts</source>
        <comment>44180</comment>
        <translation>Tile Byte Counts</translation>
    </message>
    <message>
        <source>Ink Set</source>
        <comment>44181</comment>
        <translation>Ink Set</translation>
    </message>
    <message>
        <source>Ink Names</source>
        <comment>44182</comment>
        <translation>Ink Names</translation>
    </message>
    <message>
        <source>Number Of Inks</source>
        <comment>44183</comment>
        <translation>Number Of Inks</translation>
    </message>
    <message>
        <source>Dot Range</source>
        <comment>44184</comment>
        <translation>Dot Range</translation>
    </message>
    <message>
        <source>Target Printer</source>
        <comment>44185</comment>
        <translation>Target Printer</translation>
    </message>
    <message>
        <source>Extra Samples</source>
        <comment>44186</comment>
        <translation>Extra Samples</translation>
    </message>
    <message>
        <source>Sample Format</source>
        <comment>44187</comment>
        <translation>Sample Format</translation>
    </message>
    <message>
        <source>S Min Sample Value</source>
        <comment>44188</comment>
        <translation>S Min Sample Value</translation>
    </message>
    <message>
        <source>S Max Sample Value</source>
        <comment>44189</comment>
        <translation>S Max Sample Value</translation>
    </message>
    <message>
        <source>Transfer Range</source>
        <comment>44190</comment>
        <translation>Transfer Range</translation>
    </message>
    <message>
        <source>JPEG Proc</source>
        <comment>44191</comment>
        <translation>JPEG Proc</translation>
    </message>
    <message>
        <source>JPEG Interchange Format</source>
        <comment>44192</comment>
        <translation>JPEG Interchange Format</translation>
    </message>
    <message>
        <source>JPEG Interchange Format Length</source>
        <comment>44193</comment>
        <translation>JPEG Interchange Format Length</translation>
    </message>
    <message>
        <source>JPEG Restart Interval</source>
        <comment>44194</comment>
        <translation>JPEG Restart Interval</translation>
    </message>
    <message>
        <source>JPEG Lossless Predictors</source>
        <comment>44195</comment>
        <translation>JPEG Lossless Predictors</translation>
    </message>
    <message>
        <source>JPEG Point Transforms</source>
        <comment>44196</comment>
        <translation>JPEG Point Transforms</translation>
    </message>
    <message>
        <source>JPEG Q Tables</source>
        <comment>44197</comment>
        <translation>JPEG Q Tables</translation>
    </message>
    <message>
        <source>JPEG DC Tables</source>
        <comment>44198</comment>
        <translation>JPEG DC Tables</translation>
    </message>
    <message>
        <source>JPEG AC Tables</source>
        <comment>44199</comment>
        <translation>JPEG AC Tables</translation>
    </message>
    <message>
        <source>YCbCr Coefficients</source>
        <comment>44200</comment>
        <translation>YCbCr Coefficients</translation>
    </message>
    <message>
        <source>YCbCr Sub Sampling</source>
        <comment>44201</comment>
        <translation>YCbCr Sub Sampling</translation>
    </message>
    <message>
        <source>YCbCr Positioning</source>
        <comment>44202</comment>
        <translation>YCbCr Positioning</translation>
    </message>
    <message>
        <source>Reference Black White</source>
        <comment>44203</comment>
        <translation>Reference Black White</translation>
    </message>
    <message>
        <source>Gamma</source>
        <comment>44204</comment>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>ICC Profile Descriptor</source>
        <comment>44205</comment>
        <translation>ICC Profile Descriptor</translation>
    </message>
    <message>
        <source>SRGB Rendering Intent</source>
        <comment>44206</comment>
        <translation>SRGB Rendering Intent</translation>
    </message>
    <message>
        <source>Image Title</source>
        <comment>44207</comment>
        <translation>Image Title</translation>
    </message>
    <message>
        <source>Resolution X Unit</source>
        <comment>44208</comment>
        <translation>Resolution X Unit</translation>
    </message>
    <message>
        <source>Resolution Y Unit</source>
        <comment>44209</comment>
        <translation>Resolution Y Unit</translation>
    </message>
    <message>
        <source>Resolution X Length Unit</source>
        <comment>44210</comment>
        <translation>Resolution X Length Unit</translation>
    </message>
    <message>
        <source>Resolution Y Length Unit</source>
        <comment>44211</comment>
        <translation>Resolution Y Length Unit</translation>
    </message>
    <message>
        <source>Print Flags</source>
        <comment>44212</comment>
        <translation>Print Flags</translation>
    </message>
    <message>
        <source>Print Flags Version</source>
        <comment>44213</comment>
        <translation>Print Flags Version</translation>
    </message>
    <message>
        <source>Print Flags Crop</source>
        <comment>44214</comment>
        <translation>Print Flags Crop</translation>
    </message>
    <message>
        <source>Print Flags Bleed Width</source>
        <comment>44215</comment>
        <translation>Print Flags Bleed Width</translation>
    </message>
    <message>
        <source>Print Flags Bleed Width Scale</source>
        <comment>44216</comment>
        <translation>Print Flags Bleed Width Scale</translation>
    </message>
    <message>
        <source>Halftone LPI</source>
        <comment>44217</comment>
        <translation>Halftone LPI</translation>
    </message>
    <message>
        <source>Halftone LPI Unit</source>
        <comment>44218</comment>
        <translation>Halftone LPI Unit</translation>
    </message>
    <message>
        <source>Halftone Degree</source>
        <comment>44219</comment>
        <translation>Halftone Degree</translation>
    </message>
    <message>
        <source>Halftone Shape</source>
        <comment>44220</comment>
        <translation>Halftone Shape</translation>
    </message>
    <message>
        <source>Halftone Misc</source>
        <comment>44221</comment>
        <translation>Halftone Misc</translation>
    </message>
    <message>
        <source>Halftone Screen</source>
        <comment>44222</comment>
        <translation>Halftone Screen</translation>
    </message>
    <message>
        <source>JPEG Quality</source>
        <comment>44223</comment>
        <translation>JPEG Quality</translation>
    </message>
    <message>
        <source>Grid Size</source>
        <comment>44224</comment>
        <translation>Grid Size</translation>
    </message>
    <message>
        <source>Thumbnail Format</source>
        <comment>44225</comment>
        <translation>Thumbnail Format</translation>
    </message>
    <message>
        <source>Thumbnail Width</source>
        <comment>44226</comment>
        <translation>Thumbnail Width</translation>
    </message>
    <message>
        <source>Thumbnail Height</source>
        <comment>44227</comment>
        <translation>Thumbnail Height</translation>
    </message>
    <message>
        <source>Thumbnail Color Depth</source>
        <comment>44228</comment>
        <translation>Thumbnail Color Depth</translation>
    </message>
    <message>
        <source>Thumbnail Planes</source>
        <comment>44229</comment>
        <translation>Thumbnail Planes</translation>
    </message>
    <message>
        <source>Thumbnail Raw Bytes</source>
        <comment>44230</comment>
        <translation>Thumbnail Raw Bytes</translation>
    </message>
    <message>
        <source>Thumbnail Size</source>
        <comment>44231</comment>
        <translation>Thumbnail Size</translation>
    </message>
    <message>
        <source>Thumbnail Compressed Size</source>
        <comment>44232</comment>
        <translation>Thumbnail Compressed Size</translation>
    </message>
    <message>
        <source>Color Transfer Function</source>
        <comment>44233</comment>
        <translation>Color Transfer Function</translation>
    </message>
    <message>
        <source>Thumbnail Data</source>
        <comment>44234</comment>
        <translation>Thumbnail Data</translation>
    </message>
    <message>
        <source>Thumbnail Image Width</source>
        <comment>44235</comment>
        <translation>Thumbnail Image Width</translation>
    </message>
    <message>
        <source>Thumbnail Image Height</source>
        <comment>44236</comment>
        <translation>Thumbnail Image Height</translation>
    </message>
    <message>
        <source>Thumbnail Bits Per Sample</source>
        <comment>44237</comment>
        <translation>Thumbnail Bits Per Sample</translation>
    </message>
    <message>
        <source>Thumbnail Compression</source>
        <comment>44238</comment>
        <translation>Thumbnail Compression</translation>
    </message>
    <message>
        <source>Thumbnail Photometric Interpretation</source>
        <comment>44239</comment>
        <translation>Thumbnail Photometric Interpretation</translation>
    </message>
    <message>
        <source>Thumbnail Image Description</source>
        <comment>44240</comment>
        <translation>Thumbnail Image Description</translation>
    </message>
    <message>
        <source>Thumbnail Make</source>
        <comment>44241</comment>
        <translation>Thumbnail Make</translation>
    </message>
    <message>
        <source>Thumbnail Model</source>
        <comment>44242</comment>
        <translation>Thumbnail Model</translation>
    </message>
    <message>
        <source>Thumbnail Strip Offsets</source>
        <comment>44243</comment>
        <translation>Thumbnail Strip Offsets</translation>
    </message>
    <message>
        <source>Thumbnail Orientation</source>
        <comment>44244</comment>
        <translation>Thumbnail Orientation</translation>
    </message>
    <message>
        <source>Thumbnail Samples Per Pixel</source>
        <comment>44245</comment>
        <translation>Thumbnail Samples Per Pixel</translation>
    </message>
    <message>
        <source>Thumbnail Rows Per Strip</source>
        <comment>44246</comment>
        <translation>Thumbnail Rows Per Strip</translation>
    </message>
    <message>
        <source>Thumbnail Strip Byte Counts</source>
        <comment>44247</comment>
        <translation>Thumbnail Strip Byte Counts</translation>
    </message>
    <message>
        <source>Thumbnail X Resolution</source>
        <comment>44248</comment>
        <translation>Thumbnail X Resolution</translation>
    </message>
    <message>
        <source>Thumbnail Y Resolution</source>
        <comment>44249</comment>
        <translation>Thumbnail Y Resolution</translation>
    </message>
    <message>
        <source>Thumbnail Planar Configuration</source>
        <comment>44250</comment>
        <translation>Thumbnail Planar Configuration</translation>
    </message>
    <message>
        <source>Thumbnail Resolution Unit</source>
        <comment>44251</comment>
        <translation>Thumbnail Resolution Unit</translation>
    </message>
    <message>
        <source>Thumbnail Transfer Function</source>
        <comment>44252</comment>
        <translation>Thumbnail Transfer Function</translation>
    </message>
    <message>
        <source>Thumbnail Software</source>
        <comment>44253</comment>
        <translation>Thumbnail Software</translation>
    </message>
    <message>
        <source>Thumbnail Date Time</source>
        <comment>44254</comment>
        <translation>Thumbnail Date Time</translation>
    </message>
    <message>
        <source>Thumbnail Artist</source>
        <comment>44255</comment>
        <translation>Thumbnail Artist</translation>
    </message>
    <message>
        <source>Thumbnail White Point</source>
        <comment>44256</comment>
        <translation>Thumbnail White Point</translation>
    </message>
    <message>
        <source>Thumbnail Primary Chromaticities</source>
        <comment>44257</comment>
        <translation>Thumbnail Primary Chromaticities</translation>
    </message>
    <message>
        <source>Thumbnail YCbCr Coefficients</source>
        <comment>44258</comment>
        <translation>Thumbnail YCbCr Coefficients</translation>
    </message>
    <message>
        <source>Thumbnail YCbCr Sub Sampling</source>
        <comment>44259</comment>
        <translation>Thumbnail YCbCr Sub Sampling</translation>
    </message>
    <message>
        <source>Thumbnail YCbCr Positioning</source>
        <comment>44260</comment>
        <translation>Thumbnail YCbCr Positioning</translation>
    </message>
    <message>
        <source>Thumbnail Reference Black White</source>
        <comment>44261</comment>
        <translation>Thumbnail Reference Black White</translation>
    </message>
    <message>
        <source>Thumbnail Copyright</source>
        <comment>44262</comment>
        <translation>Thumbnail Copyright</translation>
    </message>
    <message>
        <source>Luminance Table</source>
        <comment>44263</comment>
        <translation>Luminance Table</translation>
    </message>
    <message>
        <source>Chrominance Table</source>
        <comment>44264</comment>
        <translation>Chrominance Table</translation>
    </message>
    <message>
        <source>Frame Delay</source>
        <comment>44265</comment>
        <translation>Frame Delay</translation>
    </message>
    <message>
        <source>Loop Count</source>
        <comment>44266</comment>
        <translation>Loop Count</translation>
    </message>
    <message>
        <source>Global Palette</source>
        <comment>44267</comment>
        <translation>Global Palette</translation>
    </message>
    <message>
        <source>Index Background</source>
        <comment>44268</comment>
        <translation>Index Background</translation>
    </message>
    <message>
        <source>Index Transparent</source>
        <comment>44269</comment>
        <translation>Index Transparent</translation>
    </message>
    <message>
        <source>Pixel Unit</source>
        <comment>44270</comment>
        <translation>Pixel Unit</translation>
    </message>
    <message>
        <source>Pixels Per Unit X</source>
        <comment>44271</comment>
        <translation>Pixels Per Unit X</translation>
    </message>
    <message>
        <source>Pixels Per Unit Y</source>
        <comment>44272</comment>
        <translation>Pixels Per Unit Y</translation>
    </message>
    <message>
        <source>Palette Histogram</source>
        <comment>44273</comment>
        <translation>Palette Histogram</translation>
    </message>
    <message>
        <source>Copyright</source>
        <comment>44274</comment>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Exposure Time</source>
        <comment>44275</comment>
        <translation>Exposure Time</translation>
    </message>
    <message>
        <source>F Number</source>
        <comment>44276</comment>
        <translation>F Number</translation>
    </message>
    <message>
        <source>Exif IFD Pointer</source>
        <comment>44277</comment>
        <translation>Exif IFD Pointer</translation>
    </message>
    <message>
        <source>ICC Profile</source>
        <comment>44278</comment>
        <translation>ICC Profile</translation>
    </message>
    <message>
        <source>Exposure Program</source>
        <comment>44279</comment>
        <translation>Exposure Program</translation>
    </message>
    <message>
        <source>Spectral Sensitivity</source>
        <comment>44280</comment>
        <translation>Spectral Sensitivity</translation>
    </message>
    <message>
        <source>GPS Info IFD Pointer</source>
        <comment>44281</comment>
        <translation>GPS Info IFD Pointer</translation>
    </message>
    <message>
        <source>ISO Speed Ratings</source>
        <comment>44282</comment>
        <translation>ISO Speed Ratings</translation>
    </message>
    <message>
        <source>OECF</source>
        <comment>44283</comment>
        <translation>OECF</translation>
    </message>
    <message>
        <source>Exif Version</source>
        <comment>44284</comment>
        <translation>Exif Version</translation>
    </message>
    <message>
        <source>Date Time Original</source>
        <comment>44285</comment>
        <translation>Date Time Original</translation>
    </message>
    <message>
        <source>Date Time Digitized</source>
        <comment>44286</comment>
        <translation>Date Time Digitized</translation>
    </message>
    <message>
        <source>Components Configuration</source>
        <comment>44287</comment>
        <translation>Components Configuration</translation>
    </message>
    <message>
        <source>Compressed Bits Per Pixel</source>
        <comment>44288</comment>
        <translation>Compressed Bits Per Pixel</translation>
    </message>
    <message>
        <source>Shutter Speed Value</source>
        <comment>44289</comment>
        <translation>Shutter Speed Value</translation>
    </message>
    <message>
        <source>Aperture Value</source>
        <comment>44290</comment>
        <translation>Aperture Value</translation>
    </message>
    <message>
        <source>Brightness Value</source>
        <comment>44291</comment>
        <translation>Brightness Value</translation>
    </message>
    <message>
        <source>Exposure Bias Value</source>
        <comment>44292</comment>
        <translation>Exposure Bias Value</translation>
    </message>
    <message>
        <source>Max Aperture Value</source>
        <comment>44293</comment>
        <translation>Max Aperture Value</translation>
    </message>
    <message>
        <source>Subject Distance</source>
        <comment>44294</comment>
        <translation>Subject Distance</translation>
    </message>
    <message>
        <source>Metering Mode</source>
        <comment>44295</comment>
        <translation>Metering Mode</translation>
    </message>
    <message>
        <source>Light Source</source>
        <comment>44296</comment>
        <translation>Light Source</translation>
    </message>
    <message>
        <source>Flash</source>
        <comment>44297</comment>
        <translation>Flash</translation>
    </message>
    <message>
        <source>Focal Length</source>
        <comment>44298</comment>
        <translation>Focal Length</translation>
    </message>
    <message>
        <source>Maker Note</source>
        <comment>44299</comment>
        <translation>Maker Note</translation>
    </message>
    <message>
        <source>User Comment</source>
        <comment>44300</comment>
        <translation>User Comment</translation>
    </message>
    <message>
        <source>Sub Sec Time</source>
        <comment>44301</comment>
        <translation>Sub Sec Time</translation>
    </message>
    <message>
        <source>Sub Sec Time Original</source>
        <comment>44302</comment>
        <translation>Sub Sec Time Original</translation>
    </message>
    <message>
        <source>Sub Sec Time Digitized</source>
        <comment>44303</comment>
        <translation>Sub Sec Time Digitized</translation>
    </message>
    <message>
        <source>Flashpix Version</source>
        <comment>44304</comment>
        <translation>Flashpix Version</translation>
    </message>
    <message>
        <source>Color Space</source>
        <comment>44305</comment>
        <translation>Color Space</translation>
    </message>
    <message>
        <source>Pixel X Dimension</source>
        <comment>44306</comment>
        <translation>Pixel X Dimension</translation>
    </message>
    <message>
        <source>Pixel Y Dimension</source>
        <comment>44307</comment>
        <translation>Pixel Y Dimension</translation>
    </message>
    <message>
        <source>Related Sound File</source>
        <comment>44308</comment>
        <translation>Related Sound File</translation>
    </message>
    <message>
        <source>Interoperability IFD Pointer</source>
        <comment>44309</comment>
        <translation>Interoperability IFD Pointer</translation>
    </message>
    <message>
        <source>Flash Energy</source>
        <comment>44310</comment>
        <translation>Flash Energy</translation>
    </message>
    <message>
        <source>Spatial Frequency Response</source>
        <comment>44311</comment>
        <translation>Spatial Frequency Response</translation>
    </message>
    <message>
        <source>Focal Plane X Resolution</source>
        <comment>44312</comment>
        <translation>Focal Plane X Resolution</translation>
    </message>
    <message>
        <source>Focal Plane Y Resolution</source>
        <comment>44313</comment>
        <translation>Focal Plane Y Resolution</translation>
    </message>
    <message>
        <source>Focal Plane Resolution Unit</source>
        <comment>44314</comment>
        <translation>Focal Plane Resolution Unit</translation>
    </message>
    <message>
        <source>Subject Location</source>
        <comment>44315</comment>
        <translation>Subject Location</translation>
    </message>
    <message>
        <source>Exposure Index</source>
        <comment>44316</comment>
        <translation>Exposure Index</translation>
    </message>
    <message>
        <source>Sensing Method</source>
        <comment>44317</comment>
        <translation>Sensing Method</translation>
    </message>
    <message>
        <source>File Source</source>
        <comment>44318</comment>
        <translation>File Source</translation>
    </message>
    <message>
        <source>Scene Type</source>
        <comment>44319</comment>
        <translation>Scene Type</translation>
    </message>
    <message>
        <source>CFA Pattern</source>
        <comment>44320</comment>
        <translation>CFA Pattern</translation>
    </message>
    <message>
        <source>Keine</source>
        <comment>44401</comment>
        <translation>None</translation>
    </message>
    <message>
        <source>Zoll</source>
        <comment>44402</comment>
        <translation>Inch</translation>
    </message>
    <message>
        <source>Zentimeter</source>
        <comment>44403</comment>
        <translation>Centimeter</translation>
    </message>
    <message>
        <source>Unkomprimiert</source>
        <comment>44421</comment>
        <translation>Uncompressed</translation>
    </message>
    <message>
        <source>CCITT 1D</source>
        <comment>44422</comment>
        <translation>CCITT 1D</translation>
    </message>
    <message>
        <source>T4/Gruppe 3 Fax</source>
        <comment>44423</comment>
        <translation>T4/Group 3 fax</translation>
    </message>
    <message>
        <source>T6/Gruppe 4 Fax</source>
        <comment>44424</comment>
        <translation>T6/Group 4 fax</translation>
    </message>
    <message>
        <source>LZW</source>
        <comment>44425</comment>
        <translation>LZW</translation>
    </message>
    <message>
        <source>JPEG</source>
        <comment>44426</comment>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>Schwarz ist Null</source>
        <comment>44441</comment>
        <translation>Black is zero</translation>
    </message>
    <message>
        <source>RGB</source>
        <comment>44442</comment>
        <translation>RGB</translation>
    </message>
    <message>
        <source>Palette</source>
        <comment>44443</comment>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Transparenzmaske</source>
        <comment>44444</comment>
        <translation>Transparency mask</translation>
    </message>
    <message>
        <source>CMYK</source>
        <comment>44445</comment>
        <translation>CMYK</translation>
    </message>
    <message>
        <source>YCbCr</source>
        <comment>44446</comment>
        <translation>YCbCr</translation>
    </message>
    <message>
        <source>Oben links</source>
        <comment>44461</comment>
        <translation>Top left</translation>
    </message>
    <message>
        <source>Oben rechts</source>
        <comment>44462</comment>
        <translation>Top right</translation>
    </message>
    <message>
        <source>Unten rechts</source>
        <comment>44463</comment>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>Unten links</source>
        <comment>44464</comment>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>Links oben</source>
        <comment>44465</comment>
        <translation>Left top</translation>
    </message>
    <message>
        <source>Rechts oben</source>
        <comment>44466</comment>
        <translation>Right top</translation>
    </message>
    <message>
        <source>Rechts unten</source>
        <comment>44467</comment>
        <translation>Right bottom</translation>
    </message>
    <message>
        <source>Links unten</source>
        <comment>44468</comment>
        <translation>Left bottom</translation>
    </message>
    <message>
        <source>Skalierbar</source>
        <comment>44480</comment>
        <translation>Scalable</translation>
    </message>
    <message>
        <source>Mit Alphakanal</source>
        <comment>44481</comment>
        <translation>With alpha channel</translation>
    </message>
    <message>
        <source>Mit Transparenz</source>
        <comment>44482</comment>
        <translation>With transparency</translation>
    </message>
    <message>
        <source>Teilweise skalierbar</source>
        <comment>44483</comment>
        <translation>Partly scalable</translation>
    </message>
    <message>
        <source>Farbraum RGB</source>
        <comment>44484</comment>
        <translation>Color space RGB</translation>
    </message>
    <message>
        <source>Farbraum CMYK</source>
        <comment>44485</comment>
        <translation>Color space CMYK</translation>
    </message>
    <message>
        <source>Farbraum Graustufen</source>
        <comment>44486</comment>
        <translation>Color space grayscale</translation>
    </message>
    <message>
        <source>Farbraum YCbCr</source>
        <comment>44487</comment>
        <translation>Color space YCbCr</translation>
    </message>
    <message>
        <source>Farbraum YCCK</source>
        <comment>44488</comment>
        <translation>Color space YCCK</translation>
    </message>
    <message>
        <source>Auflösung aus der Datei</source>
        <comment>44492</comment>
        <translation>Resolution from the file</translation>
    </message>
    <message>
        <source>1 bpp indiziert</source>
        <comment>44500</comment>
        <translation>1 bpp indexed</translation>
    </message>
    <message>
        <source>4 bpp indiziert</source>
        <comment>44501</comment>
        <translation>4 bpp indexed</translation>
    </message>
    <message>
        <source>8 bpp indiziert</source>
        <comment>44502</comment>
        <translation>8 bpp indexed</translation>
    </message>
    <message>
        <source>16 bpp Graustufen</source>
        <comment>44503</comment>
        <translation>16 bpp grayscale</translation>
    </message>
    <message>
        <source>16 bpp RGB 555</source>
        <comment>44504</comment>
        <translation>16 bpp RGB 555</translation>
    </message>
    <message>
        <source>16 bpp RGB 565</source>
        <comment>44505</comment>
        <translation>16 bpp RGB 565</translation>
    </message>
    <message>
        <source>16 bpp ARGB 1555</source>
        <comment>44506</comment>
        <translation>16 bpp ARGB 1555</translation>
    </message>
    <message>
        <source>24 bpp RGB</source>
        <comment>44507</comment>
        <translation>24 bpp RGB</translation>
    </message>
    <message>
        <source>32 bpp RGB</source>
        <comment>44508</comment>
        <translation>32 bpp RGB</translation>
    </message>
    <message>
        <source>32 bpp ARGB</source>
        <comment>44509</comment>
        <translation>32 bpp ARGB</translation>
    </message>
    <message>
        <source>32 bpp PARGB</source>
        <comment>44510</comment>
        <translation>32 bpp PARGB</translation>
    </message>
    <message>
        <source>48 bpp RGB</source>
        <comment>44511</comment>
        <translation>48 bpp RGB</translation>
    </message>
    <message>
        <source>64 bpp ARGB</source>
        <comment>44512</comment>
        <translation>64 bpp ARGB</translation>
    </message>
    <message>
        <source>64 bpp PARGB</source>
        <comment>44513</comment>
        <translation>64 bpp PARGB</translation>
    </message>
    <message>
        <source>32 bpp CMYK</source>
        <comment>44514</comment>
        <translation>32 bpp CMYK</translation>
    </message>
    <message>
        <source>Byte</source>
        <comment>44561</comment>
        <translation>Byte</translation>
    </message>
    <message>
        <source>ASCII</source>
        <comment>44562</comment>
        <translation>ASCII</translation>
    </message>
    <message>
        <source>Short</source>
        <comment>44563</comment>
        <translation>Short</translation>
    </message>
    <message>
        <source>Long</source>
        <comment>44564</comment>
        <translation>Long</translation>
    </message>
    <message>
        <source>Rational</source>
        <comment>44565</comment>
        <translation>Rational</translation>
    </message>
    <message>
        <source>Undefined</source>
        <comment>44567</comment>
        <translation>Undefined</translation>
    </message>
    <message>
        <source>SLong</source>
        <comment>44569</comment>
        <translation>SLong</translation>
    </message>
    <message>
        <source>SRational</source>
        <comment>44570</comment>
        <translation>SRational</translation>
    </message>
    <message>
        <source>Manuell</source>
        <comment>44581</comment>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Normal</source>
        <comment>44582</comment>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Blendenvorwahl</source>
        <comment>44583</comment>
        <translation>Aperture priority</translation>
    </message>
    <message>
        <source>Zeitvorwahl</source>
        <comment>44584</comment>
        <translation>Shutter priority</translation>
    </message>
    <message>
        <source>Kreativprogramm</source>
        <comment>44585</comment>
        <translation>Creative program</translation>
    </message>
    <message>
        <source>Actionprogramm</source>
        <comment>44586</comment>
        <translation>Action program</translation>
    </message>
    <message>
        <source>Porträt</source>
        <comment>44587</comment>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Landschaft</source>
        <comment>44588</comment>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>Durchschnitt</source>
        <comment>44601</comment>
        <translation>Average</translation>
    </message>
    <message>
        <source>Mittenbetont</source>
        <comment>44602</comment>
        <translation>Center-weighted average</translation>
    </message>
    <message>
        <source>Spot</source>
        <comment>44603</comment>
        <translation>Spot</translation>
    </message>
    <message>
        <source>Mehrfeld-Spot</source>
        <comment>44604</comment>
        <translation>Multi-spot</translation>
    </message>
    <message>
        <source>Muster</source>
        <comment>44605</comment>
        <translation>Pattern</translation>
    </message>
    <message>
        <source>Teilbereich</source>
        <comment>44606</comment>
        <translation>Partial</translation>
    </message>
    <message>
        <source>Tageslicht</source>
        <comment>44611</comment>
        <translation>Daylight</translation>
    </message>
    <message>
        <source>Leuchtstofflampe</source>
        <comment>44612</comment>
        <translation>Fluorescent</translation>
    </message>
    <message>
        <source>Glühlampe</source>
        <comment>44613</comment>
        <translation>Tungsten (incandescent)</translation>
    </message>
    <message>
        <source>Blitz</source>
        <comment>44614</comment>
        <translation>Flash</translation>
    </message>
    <message>
        <source>Schönwetter</source>
        <comment>44619</comment>
        <translation>Fine weather</translation>
    </message>
    <message>
        <source>Bewölkt</source>
        <comment>44620</comment>
        <translation>Cloudy weather</translation>
    </message>
    <message>
        <source>Schatten</source>
        <comment>44621</comment>
        <translation>Shade</translation>
    </message>
    <message>
        <source>Tageslicht-Leuchtstofflampe</source>
        <comment>44622</comment>
        <translation>Daylight fluorescent</translation>
    </message>
    <message>
        <source>Tagesweiß-Leuchtstofflampe</source>
        <comment>44623</comment>
        <translation>Day white fluorescent</translation>
    </message>
    <message>
        <source>Kaltweiß-Leuchtstofflampe</source>
        <comment>44624</comment>
        <translation>Cool white fluorescent</translation>
    </message>
    <message>
        <source>Weiß-Leuchtstofflampe</source>
        <comment>44625</comment>
        <translation>White fluorescent</translation>
    </message>
    <message>
        <source>Normlicht A</source>
        <comment>44627</comment>
        <translation>Standard light A</translation>
    </message>
    <message>
        <source>Normlicht B</source>
        <comment>44628</comment>
        <translation>Standard light B</translation>
    </message>
    <message>
        <source>Normlicht C</source>
        <comment>44629</comment>
        <translation>Standard light C</translation>
    </message>
    <message>
        <source>D55</source>
        <comment>44630</comment>
        <translation>D55</translation>
    </message>
    <message>
        <source>D65</source>
        <comment>44631</comment>
        <translation>D65</translation>
    </message>
    <message>
        <source>D75</source>
        <comment>44632</comment>
        <translation>D75</translation>
    </message>
    <message>
        <source>D50</source>
        <comment>44633</comment>
        <translation>D50</translation>
    </message>
    <message>
        <source>ISO-Studio-Glühlampe</source>
        <comment>44634</comment>
        <translation>ISO studio tungsten</translation>
    </message>
    <message>
        <source>Kanal %d: Obergrenze muss größer als Untergrenze sein</source>
        <comment>39800</comment>
        <translation>Channel %d: the upper limit must be greater than the lower limit</translation>
    </message>
    <message>
        <source>Blockgröße %u: erlaubt sind 256 bis 131072 (Zweierpotenz).</source>
        <comment>39801</comment>
        <translation>Block size %u: 256 to 131072 (a power of two) are allowed.</translation>
    </message>
    <message>
        <source>Kanal %d, Bereich %d: die obere Frequenz muss über der unteren liegen.</source>
        <comment>39802</comment>
        <translation>Channel %d, band %d: the upper frequency must lie above the lower one.</translation>
    </message>
    <message>
        <source>%s: Der Wertebereich der gefilterten Kanäle konnte nicht erweitert werden.</source>
        <comment>39803</comment>
        <translation>%s: The value range of the filtered channels could not be widened.</translation>
    </message>
    <message>
        <source>Zeile %d (%s): das Ende liegt vor dem Beginn.</source>
        <comment>39804</comment>
        <translation>Row %d (%s): the end lies before the start.</translation>
    </message>
    <message>
        <source>Kanal %d: die maximale Steigung muss größer als 0 sein.</source>
        <comment>39805</comment>
        <translation>Channel %d: the maximum slope must be greater than 0.</translation>
    </message>
    <message>
        <source>%s: Kanal %u nicht vorhanden</source>
        <comment>39806</comment>
        <translation>%s: channel %u does not exist</translation>
    </message>
    <message>
        <source>Kanalbezeichnung %s: das Zeichen ";" ist nicht erlaubt.</source>
        <comment>39807</comment>
        <translation>Channel name %s: the character ";" is not allowed.</translation>
    </message>
    <message>
        <source>Kanal %s: ein logarithmischer Sweep braucht positive Frequenzen und eine Dateilänge.</source>
        <comment>39808</comment>
        <translation>Channel %s: a logarithmic sweep needs positive frequencies and a file length.</translation>
    </message>
    <message>
        <source>Kanal %s: ein Sweep braucht eine Dateilänge.</source>
        <comment>39809</comment>
        <translation>Channel %s: a sweep needs a file length.</translation>
    </message>
    <message>
        <source>Die Verschiebungen passen nicht in den Bereich von %s (Messpunkte %llu bis %llu).</source>
        <comment>39810</comment>
        <translation>The shifts do not fit into the range of %s (samples %llu to %llu).</translation>
    </message>
    <message>
        <source>Datei %s konnte nicht gelesen werden; Kanal %d wird nicht übernommen.</source>
        <comment>39811</comment>
        <translation>File %s could not be read; channel %d is not taken over.</translation>
    </message>
    <message>
        <source>Kanalauswahl: keine Kanalzahlen angegeben.</source>
        <comment>39812</comment>
        <translation>Channel selection: no channel counts given.</translation>
    </message>
    <message>
        <source>Kanalauswahl: Tabelle %i hat %i Kanalzahlen für %i Spalten.</source>
        <comment>39813</comment>
        <translation>Channel selection: table %i has %i channel counts for %i columns.</translation>
    </message>
    <message>
        <source>Kanalauswahl: die Auswahlmatrix der Tabelle %i fehlt.</source>
        <comment>39814</comment>
        <translation>Channel selection: the selection matrix of table %i is missing.</translation>
    </message>
    <message>
        <source>Kanalauswahl: Spalte %i der Auswahlmatrix %i ist kürzer als ihre %u Kanäle.</source>
        <comment>39815</comment>
        <translation>Channel selection: column %i of selection matrix %i is shorter than its %u channels.</translation>
    </message>
    <message>
        <source>Kanalauswahl: %i Dateinamen für %i Spalten.</source>
        <comment>39816</comment>
        <translation>Channel selection: %i file names for %i columns.</translation>
    </message>
    <message>
        <source>:
Vorlagen im alten Word-Format (.doc, .dot) werden nicht unterstützt; bitte als .docx oder .dotx speichern.</source>
        <comment>39817</comment>
        <translation>:
Templates in the old Word format (.doc, .dot) are not supported; please save them as .docx or .dotx.</translation>
    </message>
    <message>
        <source>Die Nummer eines Datensatzes muss zwischen 0 und 9 liegen; eine Datei hält höchstens 10 Datensätze jedes Typs.</source>
        <comment>39818</comment>
        <translation>The number of a data set must lie between 0 and 9; a file holds at most 10 data sets of each kind.</translation>
    </message>
    <message>
        <source>Wollen Sie die Änderungen in "%s" speichern?</source>
        <comment>39819</comment>
        <translation>Do you want to save the changes in "%s"?</translation>
    </message>
    <message>
        <source>Wollen Sie die Änderungen in "%s" unter anderem Namen speichern?</source>
        <comment>39820</comment>
        <translation>Do you want to save the changes in "%s" under another name?</translation>
    </message>
    <message>
        <source>Wollen Sie den %s-Datensatz Nr. %d wirklich löschen?</source>
        <comment>39821</comment>
        <translation>Do you really want to delete the %s data set no. %d?</translation>
    </message>
    <message>
        <source>Klassenanzahl %d ist ungültig (mindestens 1)</source>
        <comment>39822</comment>
        <translation>Class count %d is not valid (at least 1)</translation>
    </message>
    <message>
        <source>Klassengrenzen ungültig: obere Grenze %g muss über der unteren Grenze %g liegen</source>
        <comment>39823</comment>
        <translation>Class limits not valid: the upper limit %g must lie above the lower limit %g</translation>
    </message>
    <message>
        <source>Kanal %d: Wertebereich ist keine Zahl</source>
        <comment>39824</comment>
        <translation>Channel %d: the value range is not a number</translation>
    </message>
    <message>
        <source>Maximal erlaubte Kanalanzahl überschritten
</source>
        <comment>39825</comment>
        <translation>Maximum permitted number of channels exceeded
</translation>
    </message>
    <message>
        <source>neue Rahmung nicht geschrieben: </source>
        <comment>39826</comment>
        <translation>new framing not written: </translation>
    </message>
    <message>
        <source>
Neu gerahmt wurden:</source>
        <comment>39827</comment>
        <translation>
Reframed were:</translation>
    </message>
    <message>
        <source>
Kein Header wurde geändert.</source>
        <comment>39828</comment>
        <translation>
No header was changed.</translation>
    </message>
    <message>
        <source>
Geändert wurden:</source>
        <comment>39829</comment>
        <translation>
Changed were:</translation>
    </message>
    <message>
        <source>Sicherung .hea: </source>
        <comment>39830</comment>
        <translation>Backup .hea: </translation>
    </message>
    <message>
        <source>nicht schreibbar</source>
        <comment>39831</comment>
        <translation>not writable</translation>
    </message>
    <message>
        <source>%d Kanäle statt %d</source>
        <comment>39832</comment>
        <translation>%d channels instead of %d</translation>
    </message>
    <message>
        <source>ungültige Rahmung %d/%d</source>
        <comment>39833</comment>
        <translation>invalid framing %d/%d</translation>
    </message>
    <message>
        <source>Header nicht lesbar</source>
        <comment>39834</comment>
        <translation>header not readable</translation>
    </message>
    <message>
        <source>Header unvollständig</source>
        <comment>39835</comment>
        <translation>header incomplete</translation>
    </message>
    <message>
        <source>kein Eintrag %s im Header</source>
        <comment>39836</comment>
        <translation>no entry %s in the header</translation>
    </message>
    <message>
        <source>Lesefehler</source>
        <comment>39837</comment>
        <translation>read error</translation>
    </message>
    <message>
        <source>neue Datei nicht lesbar</source>
        <comment>39838</comment>
        <translation>new file not readable</translation>
    </message>
    <message>
        <source>kein LURAN-Header</source>
        <comment>39839</comment>
        <translation>no LURAN header</translation>
    </message>
    <message>
        <source>ungültige Kanalreihenfolge</source>
        <comment>39840</comment>
        <translation>invalid channel order</translation>
    </message>
    <message>
        <source>keine LURAN-Datei</source>
        <comment>39841</comment>
        <translation>not a LURAN file</translation>
    </message>
    <message>
        <source>nicht lesbar</source>
        <comment>39842</comment>
        <translation>not readable</translation>
    </message>
    <message>
        <source>Sicherung .ORG nicht schreibbar</source>
        <comment>39843</comment>
        <translation>backup .ORG not writable</translation>
    </message>
    <message>
        <source>Die Kanalreihenfolge wurde in diesen Dateien nicht geändert:</source>
        <comment>39844</comment>
        <translation>The channel order was not changed in these files:</translation>
    </message>
    <message>
        <source>keine Zahl</source>
        <comment>39845</comment>
        <translation>not a number</translation>
    </message>
    <message>
        <source>Die Kanal-Anzahl %d wurde noch nicht übernommen. Jetzt übernehmen?</source>
        <comment>39846</comment>
        <translation>The channel count %d has not been applied yet. Apply it now?</translation>
    </message>
    <message>
        <source>Keine Referenzdatei für
%s
definiert</source>
        <comment>39847</comment>
        <translation>No reference file for
%s
defined</translation>
    </message>
    <message>
        <source>Keine Referenzdatei für
%s definiert</source>
        <comment>39848</comment>
        <translation>No reference file for
%s defined</translation>
    </message>
    <message>
        <source> Prüfstand steht</source>
        <comment>39849</comment>
        <translation> Test rig stopped</translation>
    </message>
    <message>
        <source>Die Prozedurdatei nennt keine Kanalanzahl ("Number of Channels").
Es wurde kein Projekt angelegt.</source>
        <comment>39850</comment>
        <translation>The procedure file names no channel count ("Number of Channels").
No project was created.</translation>
    </message>
    <message>
        <source>Die Datei %s existiert bereits.
Soll sie durch eine leere RPC-Datei ersetzt werden?
(Nein: die vorhandene Datei wird im Projekt verwendet)</source>
        <comment>39851</comment>
        <translation>The file %s exists already.
Shall it be replaced by an empty RPC file?
(No: the existing file is used in the project)</translation>
    </message>
    <message>
        <source>
 konnte nicht geöffnet werden!!</source>
        <comment>39852</comment>
        <translation>
 could not be opened!!</translation>
    </message>
    <message>
        <source>Klassenanzahl %d nicht zulässig (1 bis 512)</source>
        <comment>39853</comment>
        <translation>Class count %d not permitted (1 to 512)</translation>
    </message>
    <message>
        <source>Error beim Schreiben der Datei: </source>
        <comment>39854</comment>
        <translation>Error writing the file: </translation>
    </message>
    <message>
        <source>Klassenanzahl %d der Datei wird nicht unterstützt (0 bis %d)</source>
        <comment>39855</comment>
        <translation>Class count %d of the file is not supported (0 to %d)</translation>
    </message>
    <message>
        <source>Die Matrix der Datei ist keine Von-Nach-Matrix</source>
        <comment>39856</comment>
        <translation>The file's matrix is not a from-to matrix</translation>
    </message>
    <message>
        <source>%s: Kanal %d existiert nicht!</source>
        <comment>39857</comment>
        <translation>%s: channel %d does not exist!</translation>
    </message>
    <message>
        <source>Die Datei %s konnte nicht neu geschrieben werden; sie bleibt unverändert.</source>
        <comment>39858</comment>
        <translation>The file %s could not be rewritten; it stays unchanged.</translation>
    </message>
    <message>
        <source>Die Datei %s konnte nicht ersetzt werden (%s).</source>
        <comment>39859</comment>
        <translation>The file %s could not be replaced (%s).</translation>
    </message>
    <message>
        <source>Der Übergang muss kürzer als die Datei sein (%llu Punkte).</source>
        <comment>39860</comment>
        <translation>The transition must be shorter than the file (%llu points).</translation>
    </message>
    <message>
        <source>Kanal %d: keine Kanalbezeichnung vorhanden.</source>
        <comment>39861</comment>
        <translation>Channel %d: no channel name present.</translation>
    </message>
    <message>
        <source>Kanal %d: kein Wert in Zeile %d.</source>
        <comment>39862</comment>
        <translation>Channel %d: no value in row %d.</translation>
    </message>
    <message>
        <source>Datenformat: </source>
        <comment>39863</comment>
        <translation>Data format: </translation>
    </message>
    <message>
        <source>anderes Format</source>
        <comment>39864</comment>
        <translation>other format</translation>
    </message>
    <message>
        <source>Datei %s löschen?</source>
        <comment>4107</comment>
        <translation>Delete file %s?</translation>
    </message>
    <message>
        <source>Von</source>
        <comment>35681</comment>
        <translation>From</translation>
    </message>
    <message>
        <source>Bis</source>
        <comment>35682</comment>
        <translation>To</translation>
    </message>
    <message>
        <source>Drive (verwendet)</source>
        <comment>35729</comment>
        <translation>Drive (applied)</translation>
    </message>
    <message>
        <source>Drive (nicht verwendet)</source>
        <comment>35730</comment>
        <translation>Drive (not applied)</translation>
    </message>
    <message>
        <source>Response (verwendet)</source>
        <comment>35731</comment>
        <translation>Response (applied)</translation>
    </message>
    <message>
        <source>Response (nicht verwendet)</source>
        <comment>35732</comment>
        <translation>Response (not applied)</translation>
    </message>
    <message>
        <source>Nicht verwendet</source>
        <comment>35738</comment>
        <translation>Not used</translation>
    </message>
    <message>
        <source>Die Rauschdateien enthalten keinen vollständigen Block von %d Werten.</source>
        <comment>39924</comment>
        <translation>The noise files do not hold one complete block of %d values.</translation>
    </message>
    <message>
        <source>Die Blockgröße %d der Drive-Datei ist keine gerade Zahl ab 4.</source>
        <comment>39925</comment>
        <translation>The block size %d of the drive file is not an even number of at least 4.</translation>
    </message>
    <message>
        <source>Request-Dateien (*.req)|*.req|MotionSolve (*.plt)|*.plt|Alle Dateien (*.*)|*.*|</source>
        <comment>4170</comment>
        <translation>Request files (*.req)|*.req|MotionSolve (*.plt)|*.plt|All files (*.*)|*.*|</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <comment>35684</comment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Simuliere</source>
        <comment>35685</comment>
        <translation>Simulate</translation>
    </message>
    <message>
        <source>Konvertierung: Lese Header</source>
        <comment>35733</comment>
        <translation>Conversion: reading headers</translation>
    </message>
    <message>
        <source>Konvertierung</source>
        <comment>35734</comment>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Der Solver konnte nicht gestartet werden:
%s</source>
        <comment>39930</comment>
        <translation>The solver could not be started:
%s</translation>
    </message>
    <message>
        <source>

Die Datei war auch nach dem letzten Versuch nicht lesbar.</source>
        <comment>39931</comment>
        <translation>

The file could still not be read after the last attempt.</translation>
    </message>
    <message>
        <source>Verstärkung</source>
        <comment>1558</comment>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Verwendete Inputkanäle</source>
        <comment>4166</comment>
        <translation>Used input channels</translation>
    </message>
    <message>
        <source>Verwendete Outputkanäle</source>
        <comment>4167</comment>
        <translation>Used output channels</translation>
    </message>
    <message>
        <source>Iterations-Verlauf</source>
        <comment>61218</comment>
        <translation>Iteration history</translation>
    </message>
    <message>
        <source>Anzahl der Iterationen:</source>
        <comment>61219</comment>
        <translation>Number of iterations:</translation>
    </message>
    <message>
        <source>Verlauf der relativen Schädigung bzgl. der Iterationen</source>
        <comment>61220</comment>
        <translation>Relative damage over the iterations</translation>
    </message>
    <message>
        <source>Anzahl der Inputkanäle</source>
        <comment>61221</comment>
        <translation>Number of input channels</translation>
    </message>
    <message>
        <source>Anzahl der Outputkanäle</source>
        <comment>61222</comment>
        <translation>Number of output channels</translation>
    </message>
    <message>
        <source>Iterations Parameter</source>
        <comment>61223</comment>
        <translation>Iteration parameters</translation>
    </message>
    <message>
        <source>Gain Faktoren</source>
        <comment>61224</comment>
        <translation>Gain factors</translation>
    </message>
    <message>
        <source>Verwendete Übertragungsfunktion</source>
        <comment>61225</comment>
        <translation>Transfer function used</translation>
    </message>
    <message>
        <source>Schädigungs-Diagramm</source>
        <comment>61226</comment>
        <translation>Damage chart</translation>
    </message>
    <message>
        <source>Relative Schädigung - Simulation zu Desired Zielsignale</source>
        <comment>61227</comment>
        <translation>Relative damage - simulation to desired target signals</translation>
    </message>
    <message>
        <source>Letzte Iteration zu Desired</source>
        <comment>61230</comment>
        <translation>Last iteration to desired</translation>
    </message>
    <message>
        <source>Relative Schädigung - Simulation zu Messung</source>
        <comment>61231</comment>
        <translation>Relative damage - simulation to measurement</translation>
    </message>
    <message>
        <source>Normalisierter RMS-Wert</source>
        <comment>61237</comment>
        <translation>Normalised RMS value</translation>
    </message>
    <message>
        <source>RMS-Diagramm</source>
        <comment>61238</comment>
        <translation>RMS chart</translation>
    </message>
    <message>
        <source>Relativer RMS-Wert - Simulation zu Desired Zielsignale</source>
        <comment>61250</comment>
        <translation>Relative RMS value - simulation to desired target signals</translation>
    </message>
    <message>
        <source>Die Parametertabelle %s konnte nicht geschrieben werden:
%s</source>
        <comment>39940</comment>
        <translation>The parameter table %s could not be written:
%s</translation>
    </message>
    <message>
        <source>Die Iteration wurde angehalten: der Drive der nächsten Iteration konnte nicht erstellt werden.</source>
        <comment>39941</comment>
        <translation>The iteration was stopped: the drive of the next iteration could not be created.</translation>
    </message>
    <message>
        <source>Der Solver der letzten Rechnung läuft noch. Ein zweiter Solver auf denselben Dateien wird nicht gestartet.</source>
        <comment>39942</comment>
        <translation>The solver of the last run is still running. A second solver on the same files is not started.</translation>
    </message>
    <message>
        <source>Auswertung: %s konnte nicht geöffnet werden und wurde übersprungen.</source>
        <comment>39943</comment>
        <translation>Evaluation: %s could not be opened and was skipped.</translation>
    </message>
    <message>
        <source>Die Excel-Arbeitsmappe %s konnte nicht geschrieben werden:
%s</source>
        <comment>39944</comment>
        <translation>The Excel workbook %s could not be written:
%s</translation>
    </message>
    <message>
        <source>Im Arbeitsverzeichnis gibt es bereits eine Datei %s.</source>
        <comment>39945</comment>
        <translation>The working folder already holds a file %s.</translation>
    </message>
    <message>
        <source>Die Datei %s liegt nicht im Arbeitsverzeichnis.
Soll sie in das Arbeitsverzeichnis kopiert werden?</source>
        <comment>39946</comment>
        <translation>The file %s is not in the working folder.
Copy it into the working folder?</translation>
    </message>
    <message>
        <source>Abtastrate ist keine possitive Zahl
</source>
        <comment>39865</comment>
        <translation>The sample rate is not a positive number
</translation>
    </message>
    <message>
        <source>FFT-Blockgröße ist keine possitive ganze Zahl
</source>
        <comment>39866</comment>
        <translation>The FFT block size is not a positive whole number
</translation>
    </message>
    <message>
        <source>Fehler bei der Anzahl der Eingangskanäle
</source>
        <comment>39867</comment>
        <translation>Error in the number of input channels
</translation>
    </message>
    <message>
        <source>Fehler bei der Anzahl der Ausgangskanäle
</source>
        <comment>39868</comment>
        <translation>Error in the number of output channels
</translation>
    </message>
    <message>
        <source>SPLINE_ID in Zeile %d ist kleiner als Null
</source>
        <comment>39869</comment>
        <translation>SPLINE_ID in row %d is less than zero
</translation>
    </message>
    <message>
        <source>Es gibt weder Kanalbezeichnung noch SPLINE_ID in Zeile %d
</source>
        <comment>39870</comment>
        <translation>There is neither a channel name nor a SPLINE_ID in row %d
</translation>
    </message>
    <message>
        <source>Frequenz wurde geändert</source>
        <comment>39871</comment>
        <translation>The frequency was changed</translation>
    </message>
    <message>
        <source>Blockgrösse wurde geändert</source>
        <comment>39872</comment>
        <translation>The block size was changed</translation>
    </message>
    <message>
        <source>Drivekanalanzahl wurde geändert</source>
        <comment>39873</comment>
        <translation>The number of drive channels was changed</translation>
    </message>
    <message>
        <source>Responsekanalanzahl wurde geändert</source>
        <comment>39874</comment>
        <translation>The number of response channels was changed</translation>
    </message>
    <message>
        <source>Die Konfigurationsdatei konnte nicht geschrieben werden.
</source>
        <comment>39875</comment>
        <translation>The configuration file could not be written.
</translation>
    </message>
    <message>
        <source>: konnte Datei nicht öffnen !!</source>
        <comment>39876</comment>
        <translation>: could not open the file !!</translation>
    </message>
    <message>
        <source>Modell-Datei existiert nicht!

</source>
        <comment>39877</comment>
        <translation>The model file does not exist!

</translation>
    </message>
    <message>
        <source>zu viele Kanäle im Abschnitt "%s" (%zu, höchstens %d)</source>
        <comment>39878</comment>
        <translation>too many channels in the section "%s" (%zu, at most %d)</translation>
    </message>
    <message>
        <source>zu viele Frequenzbereiche in einem Kanal (%zu, höchstens %d)</source>
        <comment>39879</comment>
        <translation>too many frequency ranges in one channel (%zu, at most %d)</translation>
    </message>
    <message>
        <source>zu viele Kanäle im Abschnitt "%s"</source>
        <comment>39880</comment>
        <translation>too many channels in the section "%s"</translation>
    </message>
    <message>
        <source>zu viele Frequenzbereiche im Abschnitt "FRF"</source>
        <comment>39881</comment>
        <translation>too many frequency ranges in the section "FRF"</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der Messagedatei: 

</source>
        <comment>39882</comment>
        <translation>Error reading the message file: 

</translation>
    </message>
    <message>
        <source>: Datei nicht gefunden</source>
        <comment>39883</comment>
        <translation>: file not found</translation>
    </message>
    <message>
        <source>Kanalanzahl (%d) und Punkteanzahl (%d) 
für die Konvertierung zu hoch!</source>
        <comment>39884</comment>
        <translation>Channel count (%d) and point count (%d) 
too high for the conversion!</translation>
    </message>
    <message>
        <source>Anzahl der Punkte in Solver-Ausgabedatei stimmt nicht mit der gegebenen Punkteanzahl überein.
Reqestdatei ist zu lang!</source>
        <comment>39885</comment>
        <translation>The number of points in the solver output file does not match the given number of points.
The request file is too long!</translation>
    </message>
    <message>
        <source>Solver brach Berechnungen vorzeitig ab.
Anzahl der Punkte in der Konfigurationsdatei / Punkte in der REQ-Datei: %llu / %llu</source>
        <comment>39886</comment>
        <translation>The solver stopped its computation early.
Points in the configuration file / points in the REQ file: %llu / %llu</translation>
    </message>
    <message>
        <source>Fehler beim Umbenennen der RSP-Datei:
%s
-&gt; %s</source>
        <comment>39887</comment>
        <translation>Error renaming the RSP file:
%s
-&gt; %s</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen der RSP-Datei:
</source>
        <comment>39888</comment>
        <translation>Error opening the RSP file:
</translation>
    </message>
    <message>
        <source>Der Solver wurde beendet, ohne das Ende der Simulation zu melden (Exit-Status %d).
Log-Datei:</source>
        <comment>39889</comment>
        <translation>The solver ended without reporting the end of the simulation (exit status %d).
Log file:</translation>
    </message>
    <message>
        <source>
Datei nicht gefunden!</source>
        <comment>39890</comment>
        <translation>
File not found!</translation>
    </message>
    <message>
        <source>
falscher Pfad!</source>
        <comment>39891</comment>
        <translation>
wrong path!</translation>
    </message>
    <message>
        <source>
zu viele Dateien geöffnet!</source>
        <comment>39892</comment>
        <translation>
too many open files!</translation>
    </message>
    <message>
        <source>
Zugriff verweigert!</source>
        <comment>39893</comment>
        <translation>
access denied!</translation>
    </message>
    <message>
        <source>
Hardware-I/O Fehler!</source>
        <comment>39894</comment>
        <translation>
hardware I/O error!</translation>
    </message>
    <message>
        <source>
Zugriff verweigert: Datei in Verwendung!</source>
        <comment>39895</comment>
        <translation>
access denied: file in use!</translation>
    </message>
    <message>
        <source>
Festplatte voll!</source>
        <comment>39896</comment>
        <translation>
disk full!</translation>
    </message>
    <message>
        <source>
Dateiende erreicht!</source>
        <comment>39897</comment>
        <translation>
end of file reached!</translation>
    </message>
    <message>
        <source>Ungültiger Benutzer- oder Rechnername für den Remote-Rechner:
</source>
        <comment>39950</comment>
        <translation>Invalid user or host name for the remote host:
</translation>
    </message>
    <message>
        <source>Die Kopie vom/zum Remote-Rechner ist fehlgeschlagen:
</source>
        <comment>39954</comment>
        <translation>The copy to or from the remote host failed:
</translation>
    </message>
    <message>
        <source>Die Datei fehlt auf dem Remote-Rechner:
</source>
        <comment>39955</comment>
        <translation>The file is missing on the remote host:
</translation>
    </message>
    <message>
        <source>Die Datei wird nicht neu geschrieben, weil sie nicht vollständig gelesen werden konnte:
</source>
        <comment>39956</comment>
        <translation>The file is not written again because it could not be read completely:
</translation>
    </message>
    <message>
        <source>Die Remote-Verbindung ist fehlgeschlagen (Exit-Status %d).</source>
        <comment>39957</comment>
        <translation>The remote connection failed (exit status %d).</translation>
    </message>
    <message>
        <source>Die Textdatei des Drives konnte nicht geschrieben werden:
</source>
        <comment>39958</comment>
        <translation>The text file of the drive could not be written:
</translation>
    </message>
    <message>
        <source>Die Datei %s konnte nicht ins Archiv %s verschoben werden.
Sie bleibt im Ordner der Überwachung; die Ursache steht im Protokoll.</source>
        <comment>39976</comment>
        <translation>The file %s could not be moved into the archive %s.
It stays in the monitored folder; the log names the cause.</translation>
    </message>
    <message>
        <source>Power Spektrum</source>
        <comment>35533</comment>
        <translation>Power spectrum</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen der WDR-Datei:
</source>
        <comment>39898</comment>
        <translation>Error opening the WDR file:
</translation>
    </message>
    <message>
        <source>Drive-Kanal %i enthält kein Signal, Kanal wird nicht verwendet!</source>
        <comment>39899</comment>
        <translation>Drive channel %i holds no signal; the channel is not used!</translation>
    </message>
    <message>
        <source>Kann %s nicht auf 
%s kopieren! </source>
        <comment>39780</comment>
        <translation>Cannot copy %s to 
%s! </translation>
    </message>
    <message>
        <source>Keine Adams-Matrix-Datei vorhanden!" %s "</source>
        <comment>39781</comment>
        <translation>No Adams matrix file present!" %s "</translation>
    </message>
    <message>
        <source>Keine Adams-Matrix-Datei vorhanden!</source>
        <comment>39782</comment>
        <translation>No Adams matrix file present!</translation>
    </message>
    <message>
        <source>Konnte Adams-Datei (%s) 
 nicht auf neue Datei 
 (%s) kopieren! </source>
        <comment>39783</comment>
        <translation>Could not copy the Adams file (%s) 
 to the new file 
 (%s)! </translation>
    </message>
    <message>
        <source>Kanalanzahl Expanded (%i) und %s (%i) sind unterschiedlich</source>
        <comment>39784</comment>
        <translation>Channel count of the expanded inverse (%i) and of the %s (%i) differ</translation>
    </message>
    <message>
        <source>Iterationsschritte von %i bis %i werden gelöscht</source>
        <comment>39785</comment>
        <translation>Iteration steps %i to %i will be deleted</translation>
    </message>
    <message>
        <source>Fehler beim Lesen/Schreiben der Model-Datei:

</source>
        <comment>39600</comment>
        <translation>Error reading/writing the model file:

</translation>
    </message>
    <message>
        <source>Fehler beim Lesen/Schreiben der Modell-Datei:

</source>
        <comment>39601</comment>
        <translation>Error reading/writing the model file:

</translation>
    </message>
    <message>
        <source>Fehler beim Lesen/Schreiben der ACF-Datei:

</source>
        <comment>39602</comment>
        <translation>Error reading/writing the ACF file:

</translation>
    </message>
    <message>
        <source>Simulation abgebrochen:
Eine Spline ID (%i)
wurde mehrfach verwendet!</source>
        <comment>39603</comment>
        <translation>Simulation cancelled:
A spline ID (%i)
was used more than once!</translation>
    </message>
    <message>
        <source>Simulation abgebrochen:
Ein Splinename (%s)
wurde mehrfach verwendet!</source>
        <comment>39604</comment>
        <translation>Simulation cancelled:
A spline name (%s)
was used more than once!</translation>
    </message>
    <message>
        <source>Falsche REQUEST ID </source>
        <comment>39605</comment>
        <translation>Wrong REQUEST ID </translation>
    </message>
    <message>
        <source>%d von %d</source>
        <comment>39606</comment>
        <translation>%d of %d</translation>
    </message>
    <message>
        <source>RPC Daten
</source>
        <comment>39607</comment>
        <translation>RPC data
</translation>
    </message>
    <message>
        <source>Anzahl Kanäle: </source>
        <comment>39608</comment>
        <translation>Number of channels: </translation>
    </message>
    <message>
        <source>Anzahl Punkte: </source>
        <comment>39609</comment>
        <translation>Number of points: </translation>
    </message>
    <message>
        <source>Kanal %d: ungültige Wöhlerlinie (DLW %g, SigmaD %g, k %g, k' %g; alle müssen positiv sein)</source>
        <comment>39610</comment>
        <translation>Channel %d: invalid S-N curve (DLW %g, SigmaD %g, k %g, k' %g; all must be positive)</translation>
    </message>
    <message>
        <source>Schädigungsäquivalente Amplitude: Schwingspielzahl %g und Neigung %g müssen positiv sein</source>
        <comment>39611</comment>
        <translation>Damage-equivalent amplitude: cycle count %g and slope %g must be positive</translation>
    </message>
    <message>
        <source>Die Datei gibt %d Wertepaare des multilinearen E-Moduls an; mehr als %d werden nicht gelesen.</source>
        <comment>39612</comment>
        <translation>The file gives %d value pairs of the multilinear Young's modulus; more than %d are not read.</translation>
    </message>
    <message>
        <source>Titel</source>
        <comment>39613</comment>
        <translation>Title</translation>
    </message>
    <message>
        <source>Festigkeitsdaten</source>
        <comment>39614</comment>
        <translation>Strength data</translation>
    </message>
    <message>
        <source>Woehlerlinien</source>
        <comment>39615</comment>
        <translation>S-N curves</translation>
    </message>
    <message>
        <source>Startzeit: </source>
        <comment>39720</comment>
        <translation>Start time: </translation>
    </message>
    <message>
        <source>

Endzeit: </source>
        <comment>39721</comment>
        <translation>

End time: </translation>
    </message>
    <message>
        <source>Änderungen in %s speichern?</source>
        <comment>4227</comment>
        <translation>Save changes to %s?</translation>
    </message>
    <message>
        <source>Speichern
Speichern</source>
        <comment>33175</comment>
        <translation>Save
Save</translation>
    </message>
    <message>
        <source>Die Testdatei %s fehlt.
Im Profil nennt der Schlüssel %s im Abschnitt [Development] eine andere.</source>
        <comment>64800</comment>
        <translation>The test file %s is missing.
The key %s in the section [Development] of the profile names another.</translation>
    </message>
    <message>
        <source>Makro1</source>
        <comment>64802</comment>
        <translation>Macro1</translation>
    </message>
    <message>
        <source>Die Datei %s konnte nicht angelegt werden.</source>
        <comment>64803</comment>
        <translation>The file %s could not be created.</translation>
    </message>
    <message>
        <source>Das Projekt %s konnte nicht gespeichert werden.</source>
        <comment>64804</comment>
        <translation>The project %s could not be saved.</translation>
    </message>
    <message>
        <source>
No of repeats %lld
%.1f von %.1f [sec] </source>
        <comment>64805</comment>
        <translation>
No of repeats %lld
%.1f of %.1f [sec] </translation>
    </message>
    <message>
        <source>%d von %d</source>
        <comment>64806</comment>
        <translation>%d of %d</translation>
    </message>
    <message>
        <source>%s von %s [min]</source>
        <comment>65600</comment>
        <translation>%s of %s [min]</translation>
    </message>
    <message>
        <source>%.2f [h] von %.2f [h]</source>
        <comment>64807</comment>
        <translation>%.2f [h] of %.2f [h]</translation>
    </message>
    <message>
        <source>Erstelle acf-Datei</source>
        <comment>64808</comment>
        <translation>Creating the acf file</translation>
    </message>
    <message>
        <source>Erstelle MBS Input-Datei(en)</source>
        <comment>64809</comment>
        <translation>Creating the MBS input file(s)</translation>
    </message>
    <message>
        <source>Kopiere von Remote</source>
        <comment>64810</comment>
        <translation>Copying from the remote machine</translation>
    </message>
    <message>
        <source>Erstelle weißes Rauschen</source>
        <comment>64811</comment>
        <translation>Creating white noise</translation>
    </message>
    <message>
        <source>Kontrolliere Kanalnummern und -bezeichnungen</source>
        <comment>64812</comment>
        <translation>Checking channel numbers and names</translation>
    </message>
    <message>
        <source>Simulation abgebrochen:
Anzahl der Blöcke ist 0</source>
        <comment>64813</comment>
        <translation>Simulation stopped:
the number of blocks is 0</translation>
    </message>
    <message>
        <source>Erstelle if2-Datei(en)</source>
        <comment>64814</comment>
        <translation>Creating the if2 file(s)</translation>
    </message>
    <message>
        <source>Keine Datei mit Weißem Rauschen vorhanden.
Auf "Erstelle Weißes Rauschen" klicken um eins zu generieren.</source>
        <comment>64815</comment>
        <translation>There is no white-noise file.
Click "Create white noise" to make one.</translation>
    </message>
    <message>
        <source>Die Prozedurdatei %s kann nicht geöffnet werden.</source>
        <comment>64816</comment>
        <translation>The procedure file %s cannot be opened.</translation>
    </message>
    <message>
        <source>Die laufende Dauerlaufüberwachung wird für die Einstellungen beendet.
Fortfahren?</source>
        <comment>64817</comment>
        <translation>The running endurance monitoring ends for the settings.
Continue?</translation>
    </message>
    <message>
        <source>Iterationschritt nicht möglch!
Kein Responsefile vorhanden</source>
        <comment>64818</comment>
        <translation>Iteration step not possible!
There is no response file</translation>
    </message>
    <message>
        <source>Statistikwerte von %s / %s:
%s</source>
        <comment>64819</comment>
        <translation>Statistics of %s / %s:
%s</translation>
    </message>
    <message>
        <source>Der Dateiname enthält Leerzeichen. Möglicherweise funktioniert der Simulationsaufruf dadurch nicht richtig.</source>
        <comment>35766</comment>
        <translation>The file name contains blanks. The simulation call may not work properly because of them.</translation>
    </message>
    <message>
        <source>Klassierung: Messwert ist keine Zahl (NaN)</source>
        <comment>64820</comment>
        <translation>Counting: a measured value is not a number (NaN)</translation>
    </message>
    <message>
        <source>Schädigung: keine Wöhlerparameter vorhanden</source>
        <comment>64821</comment>
        <translation>Damage: there are no S-N parameters</translation>
    </message>
    <message>
        <source>Schädigung: Umkehrpunkt ist keine endliche Zahl</source>
        <comment>64822</comment>
        <translation>Damage: a turning point is not a finite number</translation>
    </message>
    <message>
        <source>Schädigung: Matrix ohne Klassen (Klassenanzahl 0)</source>
        <comment>64823</comment>
        <translation>Damage: a matrix without classes (class count 0)</translation>
    </message>
    <message>
        <source>Schädigung: Spektrum ohne Klassen</source>
        <comment>64824</comment>
        <translation>Damage: a spectrum without classes</translation>
    </message>
    <message>
        <source>Klassierung: Klassenbreite %g ist ungültig</source>
        <comment>64825</comment>
        <translation>Counting: the class width %g is not valid</translation>
    </message>
    <message>
        <source>Schädigung: Kanal %d hat keine Wöhlerparameter (1..%zu)</source>
        <comment>64826</comment>
        <translation>Damage: channel %d has no S-N parameters (1..%zu)</translation>
    </message>
    <message>
        <source>Schädigung: Klassengrenzen ungültig (oben %g, unten %g)</source>
        <comment>64827</comment>
        <translation>Damage: class limits not valid (upper %g, lower %g)</translation>
    </message>
    <message>
        <source>Schädigung: Matrix hat %zu statt %zu Zellen</source>
        <comment>64828</comment>
        <translation>Damage: the matrix has %zu cells instead of %zu</translation>
    </message>
    <message>
        <source>Der Text "-1" (%s) würde als Ende des Datensatzes gelesen.</source>
        <comment>64829</comment>
        <translation>The text "-1" (%s) would be read as the end of the data set.</translation>
    </message>
    <message>
        <source>Der Text im Feld "%s" (%s) ist länger als %d Zeichen.</source>
        <comment>64830</comment>
        <translation>The text in the field "%s" (%s) is longer than %d characters.</translation>
    </message>
    <message>
        <source>Der Wert %s im Feld "%s" (%s) passt nicht in 10 Spalten.</source>
        <comment>64831</comment>
        <translation>The value %s in the field "%s" (%s) does not fit in 10 columns.</translation>
    </message>
    <message>
        <source>Der Wert %d im Feld "%s" (%s) passt nicht in 10 Spalten.</source>
        <comment>64832</comment>
        <translation>The value %d in the field "%s" (%s) does not fit in 10 columns.</translation>
    </message>
    <message>
        <source>Datensatz 223, Nr. %d, Wöhlerlinie %d</source>
        <comment>64833</comment>
        <translation>Data set 223, no. %d, S-N curve %d</translation>
    </message>
    <message>
        <source>Die Datei %s kann nicht geschrieben werden.</source>
        <comment>64834</comment>
        <translation>The file %s cannot be written.</translation>
    </message>
    <message>
        <source>  Status:        %d Passes von %d absolviert = %6.1f%%
</source>
        <comment>64835</comment>
        <translation>  Status:        %d passes of %d done = %6.1f%%
</translation>
    </message>
    <message>
        <source>  Status:        %d Passes von %d absolviert = %6s%%
</source>
        <comment>64836</comment>
        <translation>  Status:        %d passes of %d done = %6s%%
</translation>
    </message>
    <message>
        <source>Matrixdatei kann nicht geschrieben werden!
%s
%s</source>
        <comment>64837</comment>
        <translation>The matrix file cannot be written!
%s
%s</translation>
    </message>
    <message>
        <source>Bereits vorhandene Datei(en) überschreiben? 
%s?</source>
        <comment>64838</comment>
        <translation>Overwrite the existing file(s)? 
%s?</translation>
    </message>
    <message>
        <source>Die Anzahl der ausgewählten Dehnungs-Signale 
stimmt nicht mit den benötigten überein!

 Es werden %i Signale benötigt!</source>
        <comment>64839</comment>
        <translation>The number of chosen strain signals 
does not match the number needed!

 %i signals are needed!</translation>
    </message>
    <message>
        <source>%s
SORRY!!
 1.dim. Klassierungen können nicht grapfisch dargestellt werden!
 Verwenden Sie bitte die Textausgabefiles</source>
        <comment>64840</comment>
        <translation>%s
SORRY!!
 1-dim. countings cannot be shown as a graph!
 Please use the text output files</translation>
    </message>
    <message>
        <source>Schädigungswert:    %f
</source>
        <comment>64841</comment>
        <translation>Damage value:    %f
</translation>
    </message>
    <message>
        <source>                 Laufzeit %6.2f [h]

</source>
        <comment>64842</comment>
        <translation>                 Run time %6.2f [h]

</translation>
    </message>
    <message>
        <source>Die Logdatei %s kann nicht gelesen werden</source>
        <comment>64843</comment>
        <translation>The log file %s cannot be read</translation>
    </message>
    <message>
        <source>Die Logdatei %s kann nicht verschoben werden</source>
        <comment>64844</comment>
        <translation>The log file %s cannot be moved</translation>
    </message>
    <message>
        <source>Die Logdatei %s kann nicht ausgetauscht werden</source>
        <comment>64845</comment>
        <translation>The log file %s cannot be replaced</translation>
    </message>
    <message>
        <source>Die Logdatei %s kann nicht geschrieben werden</source>
        <comment>64846</comment>
        <translation>The log file %s cannot be written</translation>
    </message>
    <message>
        <source>Die Logdatei enthält keine Version</source>
        <comment>64847</comment>
        <translation>The log file holds no version</translation>
    </message>
    <message>
        <source>Version %i gibt es nicht (1 .. %i)</source>
        <comment>64848</comment>
        <translation>There is no version %i (1 .. %i)</translation>
    </message>
    <message>
        <source>Version %i passt nicht zum Projekt</source>
        <comment>64849</comment>
        <translation>Version %i does not fit the project</translation>
    </message>
    <message>
        <source>FFT-Blockgröße %s ist größer als %d
</source>
        <comment>65700</comment>
        <translation>The FFT block size %s is larger than %d
</translation>
    </message>
    <message>
        <source>Die Konfiguration wird nicht gespeichert:</source>
        <comment>65701</comment>
        <translation>The configuration is not saved:</translation>
    </message>
    <message>
        <source>%s: Die Daten enden vor der Länge, die der Header angibt: %llu von %llu Werten je Kanal fehlen; umgewandelt werden die %llu vorhandenen.</source>
        <comment>65702</comment>
        <translation>%s: the data ends before the length its header states: %llu of %llu values per channel are missing; the %llu that are there are converted.</translation>
    </message>
    <message>
        <source>Kanal %d: der Bereich %s ist keine endliche Zahl bis %d</source>
        <comment>65703</comment>
        <translation>Channel %d: the range %s is no finite number up to %d</translation>
    </message>
    <message>
        <source>%s muss eine positive endliche Zahl sein</source>
        <comment>65704</comment>
        <translation>%s must be a positive finite number</translation>
    </message>
    <message>
        <source>%s muss zwischen %g und %g liegen</source>
        <comment>65705</comment>
        <translation>%s must lie between %g and %g</translation>
    </message>
    <message>
        <source>%s muss eine endliche Zahl sein</source>
        <comment>65706</comment>
        <translation>%s must be a finite number</translation>
    </message>
    <message>
        <source>ein Umkehrpunkt ist keine endliche Zahl</source>
        <comment>65707</comment>
        <translation>a turning point is not a finite number</translation>
    </message>
    <message>
        <source>%s: Dateifehler %d: %s</source>
        <comment>65708</comment>
        <translation>%s: file error %d: %s</translation>
    </message>
    <message>
        <source>Nicht genug Speicher; der Lauf wurde abgebrochen, frühere Ergebnisse bleiben unverändert.</source>
        <comment>65800</comment>
        <translation>Not enough memory; the run was stopped, earlier results are unchanged.</translation>
    </message>
    <message>
        <source>%s: Dateifehler: %s</source>
        <comment>65801</comment>
        <translation>%s: file error: %s</translation>
    </message>
    <message>
        <source>Unbekannter Fehler; der Lauf wurde abgebrochen.</source>
        <comment>65802</comment>
        <translation>Unknown error; the run was stopped.</translation>
    </message>
    <message>
        <source>Die Änderungen konnten nicht neben der Zähldatei gespeichert werden:
%s
In einem anderen Ordner speichern?</source>
        <comment>65804</comment>
        <translation>The changes could not be saved beside the counting file:
%s
Save them in another folder?</translation>
    </message>
    <message>
        <source>keine lesbare Zip-Datei</source>
        <comment>65710</comment>
        <translation>not a readable zip file</translation>
    </message>
    <message>
        <source>das Inhaltsverzeichnis der Zip-Datei ist beschädigt</source>
        <comment>65711</comment>
        <translation>the zip file's entry directory is damaged</translation>
    </message>
    <message>
        <source>der Eintrag %s ist größer, als aus einer solchen Datei gelesen wird</source>
        <comment>65712</comment>
        <translation>the entry %s is larger than is read from such a file</translation>
    </message>
    <message>
        <source>der Eintrag %s kann nicht gelesen werden</source>
        <comment>65713</comment>
        <translation>the entry %s cannot be read</translation>
    </message>
    <message>
        <source>der Eintrag %s ergibt mehr Bytes, als sein Kopf angibt</source>
        <comment>65714</comment>
        <translation>the entry %s inflates to more bytes than its header states</translation>
    </message>
    <message>
        <source>der Eintrag %s ist beschädigt</source>
        <comment>65715</comment>
        <translation>the entry %s is damaged</translation>
    </message>
    <message>
        <source>der Leser für .xls-Dateien kann nicht gestartet werden</source>
        <comment>65716</comment>
        <translation>cannot start the .xls reader</translation>
    </message>
    <message>
        <source>der Leser für .xls-Dateien braucht zu lange</source>
        <comment>65717</comment>
        <translation>the .xls reader took too long</translation>
    </message>
    <message>
        <source>keine lesbare .xls-Arbeitsmappe</source>
        <comment>65718</comment>
        <translation>not a readable .xls workbook</translation>
    </message>
    <message>
        <source>Lese die Arbeitsmappe %s</source>
        <comment>65719</comment>
        <translation>Reading the workbook %s</translation>
    </message>
    <message>
        <source>Ein früherer Lauf in %s wurde abgebrochen, bevor er fertig war. Seine Zwischendateien wurden entfernt:
%s</source>
        <comment>65790</comment>
        <translation>An earlier run in %s was cut short before it finished. Its temporary files were removed:
%s</translation>
    </message>
    <message>
        <source>%s: die Aufzeichnung hat %llu Werte, gespeichert waren %llu; gelesen werden %llu bis %llu</source>
        <comment>65791</comment>
        <translation>%s: the recording has %llu samples, %llu were stored; read are %llu to %llu</translation>
    </message>
    <message>
        <source>Lese die Ergebnisdatei %s</source>
        <comment>65860</comment>
        <translation>Reading the results file %s</translation>
    </message>
    <message>
        <source>Seite %d von %d</source>
        <comment>65861</comment>
        <translation>Page %d of %d</translation>
    </message>
    <message>
        <source>Lösche die verschobenen Dateien in %s</source>
        <comment>65862</comment>
        <translation>Deleting the moved files in %s</translation>
    </message>
    <message>
        <source>Konvertiere Textdateien</source>
        <comment>64000</comment>
        <translation>Convert Textfiles</translation>
    </message>
    <message>
        <source>Textdateien konvertiert</source>
        <comment>64001</comment>
        <translation>Convert Textfiles finished</translation>
    </message>
    <message>
        <source>Kopiere zum entfernten Rechner: %s</source>
        <comment>64002</comment>
        <translation>Copying to the remote host: %s</translation>
    </message>
    <message>
        <source>Kopiere vom entfernten Rechner: %s</source>
        <comment>64003</comment>
        <translation>Copying from the remote host: %s</translation>
    </message>
    <message>
        <source>Prüfe Datei auf dem entfernten Rechner: %s</source>
        <comment>64004</comment>
        <translation>Checking the file on the remote host: %s</translation>
    </message>
    <message>
        <source>Kopiere %s</source>
        <comment>64010</comment>
        <translation>Copying %s</translation>
    </message>
    <message>
        <source>Beende den Lauf auf dem entfernten Rechner %s</source>
        <comment>64011</comment>
        <translation>Ending the run on the remote host %s</translation>
    </message>
</context>
<context>
    <name>summary</name>
    <message>
        <source>(fehlt)</source>
        <translation>(missing)</translation>
    </message>
    <message>
        <source>Anzahl Eingabefiles  : </source>
        <translation>Input files          : </translation>
    </message>
    <message>
        <source>Anzahl Klassierungen : </source>
        <translation>Countings            : </translation>
    </message>
    <message>
        <source>Anzahl der Kanaele   : </source>
        <translation>Channels             : </translation>
    </message>
    <message>
        <source>Datei                : </source>
        <translation>File                 : </translation>
    </message>
    <message>
        <source>Dateien im Projekt haben verschiedene KALIBRIERFAKTOREN!!!!!</source>
        <translation>The files of the project have different CALIBRATION FACTORS!!!!!</translation>
    </message>
    <message>
        <source>Dateien im Projekt: </source>
        <translation>Files in the project: </translation>
    </message>
    <message>
        <source>Datenformat          : </source>
        <translation>Data format          : </translation>
    </message>
    <message>
        <source>Endpkt</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Endpunkt Auswertung  : </source>
        <translation>Last sample used     : </translation>
    </message>
    <message>
        <source>Endpunkt Datei       : </source>
        <translation>Last sample of file  : </translation>
    </message>
    <message>
        <source>Format               : </source>
        <translation>Format               : </translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Klassenanzahl        : </source>
        <translation>Classes              : </translation>
    </message>
    <message>
        <source>Klassierdaten</source>
        <translation>Counting results</translation>
    </message>
    <message>
        <source>MaxEndpkt</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>Messabschnitt        : </source>
        <translation>Section              : </translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Objekt               : </source>
        <translation>Object               : </translation>
    </message>
    <message>
        <source>Reportdatei          : </source>
        <translation>Report file          : </translation>
    </message>
    <message>
        <source>Standardwerte        : </source>
        <translation>Default values       : </translation>
    </message>
    <message>
        <source>Startpkt</source>
        <translation>First</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Startpunkt           : </source>
        <translation>First sample         : </translation>
    </message>
</context>
</TS>
