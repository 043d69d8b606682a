<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_AT">
<context>
    <name>kolvar</name>
    <message>
        <source>%1
Dateien dieses Typs (%2) können in dieser Version noch nicht geöffnet werden.</source>
        <translation>%1
Files of this type (%2) cannot be opened in this version yet.</translation>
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
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Drucken</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Einfügen</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Fenster</source>
        <translation>&amp;Window</translation>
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
        <source>&amp;Keine Version anzeigen</source>
        <translation>&amp;Hide Version</translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Nebeneinander</source>
        <translation>&amp;Tile</translation>
    </message>
    <message>
        <source>&amp;Neu...	Strg-N</source>
        <translation>&amp;New...	Ctrl+N</translation>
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
        <source>&amp;Statusleiste</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>&amp;Symbole anordnen</source>
        <translation>&amp;Arrange Icons</translation>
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
        <source>Alle Dateien (*)</source>
        <translation>All Files (*)</translation>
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
        <source>Cancel</source>
        <translation>Cancel</translation>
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
        <source>Datenverarbeitung</source>
        <translation>Data Processing</translation>
    </message>
    <message>
        <source>Document :</source>
        <translation>Document :</translation>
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
        <source>E&amp;xtras</source>
        <translation>E&amp;xtras</translation>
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
        <source>Ergebnisdateien löschen</source>
        <translation>Delete Result Files</translation>
    </message>
    <message>
        <source>Explorer-Leiste</source>
        <translation>Explorer Bar</translation>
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
        <source>Formel Editor</source>
        <translation>Formula Editor</translation>
    </message>
    <message>
        <source>Frequenz</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Funktionsgenerator</source>
        <translation>Function Generator</translation>
    </message>
    <message>
        <source>Header-Information (SIM.ID) übernehmen</source>
        <translation>Take Over Header Information (SIM.ID)</translation>
    </message>
    <message>
        <source>Inf&amp;o...</source>
        <translation>&amp;About...</translation>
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
        <source>Klassierung</source>
        <translation>Counting</translation>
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
        <source>Letzte Dateien</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>Load Cycle Creation</source>
        <translation>Load Cycle Creation</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>Oeffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Office 200&amp;7</source>
        <translation>Office 200&amp;7</translation>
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
        <source>Prüfstandsüberwachung</source>
        <translation>Test-Rig Monitoring</translation>
    </message>
    <message>
        <source>Settings rücksetzen</source>
        <translation>Reset Settings</translation>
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
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Virtuelle Iteration</source>
        <translation>Virtual Iteration</translation>
    </message>
    <message>
        <source>Ü&amp;berlappend</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>Werte</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>Information!
Zur Änderung der Sprache wird %1 geschlossen!</source>
        <translation>Information!
%1 will close to change the language!</translation>
    </message>
    <message>
        <source>Help Datei nicht gefunden
Bitte überprüfen Sie die Registrierung und die Installation!</source>
        <translation>Help file not found
Please check the registration and the installation!</translation>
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
        <source>Fehler! </source>
        <translation>Error! </translation>
    </message>
    <message>
        <source>Berechnung läuft...</source>
        <translation>Calculating...</translation>
    </message>
    <message>
        <source>Änderungen in %1 speichern?</source>
        <translation>Save changes to %1?</translation>
    </message>
    <message>
        <source>Betriebsfestigkeit und Lastdatenanalyse</source>
        <translation>Durability and load data analysis</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Berechne</source>
        <translation>Calculating</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Indicator</source>
        <translation>Indicator</translation>
    </message>
    <message>
        <source>Statistik Dateien (*.STC)</source>
        <translation>Statistics Files (*.STC)</translation>
    </message>
    <message>
        <source>Schad. Dateien (*.FAT)</source>
        <translation>Damage Files (*.FAT)</translation>
    </message>
    <message>
        <source>Text Dateien (*.TXT)</source>
        <translation>Text Files (*.TXT)</translation>
    </message>
    <message>
        <source>Formel Dateien (*.FML)</source>
        <translation>Formula Files (*.FML)</translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)</source>
        <translation>All Files (*.*)</translation>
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
        <source>Amplituden Spectrum</source>
        <translation>Amplitude Spectrum</translation>
    </message>
    <message>
        <source>Amplituden Spectrum Density</source>
        <translation>Amplitude Spectral Density</translation>
    </message>
    <message>
        <source>&amp;Sch&amp;liessen</source>
        <translation>&amp;Close</translation>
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
</context>
</TS>
