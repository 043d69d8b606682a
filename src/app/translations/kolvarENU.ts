<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_AT">
<context>
    <name>kolvar</name>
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
        <source>&amp;Ersatzkräfte</source>
        <translation>&amp;Equivalent Forces</translation>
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
        <source>&amp;Symbole anordnen</source>
        <translation>&amp;Arrange Icons</translation>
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
        <source>&lt;&lt; &amp;Entfernen</source>
        <translation>&lt;&lt; &amp;Remove</translation>
    </message>
    <message>
        <source>A&amp;nsicht</source>
        <translation>&amp;View</translation>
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
        <source>Anfang  und Ende mit Spline auf 0 ziehen</source>
        <translation>Pull Start and End to 0 with a Spline</translation>
    </message>
    <message>
        <source>Ausgabe der Kalibrierfaktoren</source>
        <translation>Calibration Factor Report</translation>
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
        <source>Be&amp;rechnung Kollektivzusammenstellung</source>
        <translation>Load Spectrum &amp;Composition</translation>
    </message>
    <message>
        <source>Berechne</source>
        <translation>Calculating</translation>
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
        <source>Betriebsfestigkeit und Lastdatenanalyse</source>
        <translation>Durability and load data analysis</translation>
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
        <source>D&amp;A</source>
        <translation>D&amp;A</translation>
    </message>
    <message>
        <source>D&amp;ruckereinstellungen...</source>
        <translation>P&amp;rint Setup...</translation>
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
        <source>Datei #1</source>
        <translation>File #1</translation>
    </message>
    <message>
        <source>Datei #2</source>
        <translation>File #2</translation>
    </message>
    <message>
        <source>Datei-Liste</source>
        <translation>File List</translation>
    </message>
    <message>
        <source>Dateiein addieren</source>
        <translation>Add Files</translation>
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
        <source>Datenverarbeitung</source>
        <translation>Data Processing</translation>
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
        <source>Druck - &amp;Vorschau</source>
        <translation>Print Pre&amp;view</translation>
    </message>
    <message>
        <source>Drucker F&amp;ont...</source>
        <translation>Printer F&amp;ont...</translation>
    </message>
    <message>
        <source>Dump RPCIII</source>
        <translation>Dump RPCIII</translation>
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
        <source>Entwicklung</source>
        <translation>Development</translation>
    </message>
    <message>
        <source>Ergebnisdateien löschen</source>
        <translation>Delete Result Files</translation>
    </message>
    <message>
        <source>Explorer-Leiste</source>
        <translation>Explorer Bar</translation>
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
        <source>Fehler! </source>
        <translation>Error! </translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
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
        <source>Frequenz</source>
        <translation>Frequency</translation>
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
        <source>Integration - Differentation</source>
        <translation>Integration - Differentiation</translation>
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
        <source>Merge</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Multiaxiale Rainflow-Klassierung</source>
        <translation>Multiaxial Rainflow Counting</translation>
    </message>
    <message>
        <source>Neues Projekt erstellen</source>
        <translation>Create a New Project</translation>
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
        <source>Order Cut</source>
        <translation>Order Cut</translation>
    </message>
    <message>
        <source>Ordercut</source>
        <translation>Order Cut</translation>
    </message>
    <message>
        <source>Pane-Fenster</source>
        <translation>Panes</translation>
    </message>
    <message>
        <source>Paramter bei RPC beibehalten</source>
        <translation>Keep RPC Parameters</translation>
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
        <source>Rainflow Sensitive Edit</source>
        <translation>Rainflow Sensitive Edit</translation>
    </message>
    <message>
        <source>Rampe einfügen</source>
        <translation>Insert Ramp</translation>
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
        <source>Seitenansicht</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>Settings rücksetzen</source>
        <translation>Reset Settings</translation>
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
        <source>Speichern &amp;unter...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>Sprachauswahl</source>
        <translation>Language</translation>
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
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Text Dateien (*.TXT)</source>
        <translation>Text Files (*.TXT)</translation>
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
        <source>UpButton</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Update Iterations-Überwachung</source>
        <translation>Update Iteration Monitoring</translation>
    </message>
    <message>
        <source>Vergleich von Dateien</source>
        <translation>Compare Files</translation>
    </message>
    <message>
        <source>Verschieben...</source>
        <translation>Move...</translation>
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
        <source>Werte</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>Windows &amp;2000</source>
        <translation>Windows &amp;2000</translation>
    </message>
    <message>
        <source>Wordvorlage</source>
        <translation>Word Template</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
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
        <source>Ü&amp;berlappend</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>Time-Add</source>
        <translation>Time-Add</translation>
    </message>
    <message>
        <source>Spike</source>
        <translation>Spike</translation>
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
    <!-- command line: conversion refusals and kolvar-cli messages -->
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
        <source>Eingangs- und Ausgangsformat ident!</source>
        <comment>61251</comment>
        <translation>Input and output format are the same!</translation>
    </message>
    <message>
        <source>Die Ausgabedatei %s würde die Eingabedatei %s überschreiben; es wurde nichts geschrieben!</source>
        <comment>35640</comment>
        <translation>The output file %s would overwrite the input file %s; nothing was written.</translation>
    </message>
    <message>
        <source>%s: Die Datei ist leer!</source>
        <comment>35641</comment>
        <translation>%s: the file is empty.</translation>
    </message>
    <message>
        <source>%s: Die Datei enthält keine Spalten mit Zahlen!</source>
        <comment>35642</comment>
        <translation>%s: the file holds no columns of numbers.</translation>
    </message>
    <message>
        <source>Unbekannte Option: %s</source>
        <comment>35643</comment>
        <translation>Unknown option: %s</translation>
    </message>
    <message>
        <source>%s: Nur RPC III (.RSP, .DRV) und LURAN (.RMS) können konvertiert werden!</source>
        <comment>35644</comment>
        <translation>%s: only RPC III (.RSP, .DRV) and LURAN (.RMS) files can be converted.</translation>
    </message>
    <message>
        <source>Unbekanntes Ausgabeformat: %s (.RSP, .DRV, .RMS oder .TXT)</source>
        <comment>35645</comment>
        <translation>Unknown output format: %s (.RSP, .DRV, .RMS or .TXT)</translation>
    </message>
    <message>
        <source>%s: Die Datei kann nicht gelesen werden</source>
        <comment>35670</comment>
        <translation>%s: cannot read the file</translation>
    </message>
    <message>
        <source>erwartet wird ein Schwingspiel (zwei Zahlen) oder ein Name und ein Wert</source>
        <comment>35671</comment>
        <translation>expected a cycle (two numbers) or a name and a value</translation>
    </message>
    <message>
        <source>der zweite Umkehrpunkt ist keine Zahl</source>
        <comment>35672</comment>
        <translation>the second turning point is not a number</translation>
    </message>
    <message>
        <source>die Miner-Regel ist elementar, original oder modifiziert</source>
        <comment>35673</comment>
        <translation>the Miner rule is elementar, original or modifiziert</translation>
    </message>
    <message>
        <source>unbekannter Name (siehe kolvar-cli --help)</source>
        <comment>35674</comment>
        <translation>unknown name (see kolvar-cli --help)</translation>
    </message>
    <message>
        <source>der Wert ist keine Zahl</source>
        <comment>35675</comment>
        <translation>the value is not a number</translation>
    </message>
    <message>
        <source>der Wert muss eine ganze Zahl von %d bis %d sein</source>
        <comment>35680</comment>
        <translation>the value must be a whole number from %d to %d</translation>
    </message>
    <message>
        <source>%s: Die Anzahl der Klassen muss größer als 0 sein</source>
        <comment>35676</comment>
        <translation>%s: the number of classes must be above 0</translation>
    </message>
    <message>
        <source>%s: Die obere Klassengrenze muss über der unteren liegen</source>
        <comment>35677</comment>
        <translation>%s: the upper class limit must lie above the lower</translation>
    </message>
    <message>
        <source>%s: Keine Schwingspiele in der Datei (Zeilen mit zwei Zahlen)</source>
        <comment>35678</comment>
        <translation>%s: no cycles in the file (lines of two numbers)</translation>
    </message>
    <message>
        <source>%s: Das Protokoll kann nicht geschrieben werden</source>
        <comment>35679</comment>
        <translation>%s: cannot write the log</translation>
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
        <comment>35774</comment>
        <translation>TimePlotToWord: file no. %d is not in the project (%d files).</translation>
    </message>
    <message>
        <source>Makros zu tief verschachtelt.</source>
        <comment>35775</comment>
        <translation>Macros nested too deeply.</translation>
    </message>
</context>
<context>
    <name>summary</name>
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
        <source>Dateiname</source>
        <translation>File name</translation>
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
        <source>Startpunkt           : </source>
        <translation>First sample         : </translation>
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
        <source>&amp;Drucken...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>Drucker Einstellungen</source>
        <translation>Print Setup</translation>
    </message>
    <message>
        <source>Seitenansicht</source>
        <translation>Print Preview</translation>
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
        <source>&amp;Modified</source>
        <translation>&amp;Modified</translation>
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
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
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
        <source>Tint</source>
        <translation>Tint</translation>
    </message>
    <message>
        <source>&amp;Filter</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Unsharp Mask</source>
        <translation>Unsharp Mask</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>&amp;Luminance only</source>
        <translation>&amp;Luminance only</translation>
    </message>
    <message>
        <source>&amp;Negative</source>
        <translation>&amp;Negative</translation>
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
</context>
</TS>
