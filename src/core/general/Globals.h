#pragma once
// Objects and constants that exist for the whole run of the program.
#include <mutex>
#include <string>
#include <string_view>

#include "core/general/ColorMatrix.h"

// Application and version. g_pszVersion points into g_strVersion.
extern const std::string g_strVersion;
extern const char* const g_pszVersion;

// The program title: the one text that heads the statistics and damage reports, names the
// operation of counting results and versions every XML configuration file. The application
// hands its title text over when it is constructed; until then (GUI-free programs and tests)
// it is that same text, "Kolvar  LAB " and the version. Writers take it from here and keep no
// copy of their own.
std::string GetProgramTitle();
void SetProgramTitle(std::string_view title);

// Locks shared between the directory-watch and monitor threads and the GUI thread.
extern std::mutex g_csIterationWatch;
extern std::mutex g_csFlexWatch1;
extern std::mutex g_csFlexWatch2;

// Image colouring.
extern const float g_fPi;
extern const float g_fDegToRad;
// Filled with the two fixed hue rotations on their first use, then kept for the run.
extern CColorMatrix g_HueMatrix1;
extern CColorMatrix g_HueMatrix2;

// Group paths and labels of the results-file library.
inline constexpr const char* KRS_FE_ADAPTER = "/FeAdapter";
inline constexpr const char* KRS_STRESS = "/Stress";
inline constexpr const char* KRS_STRAIN = "/Strain";
inline constexpr const char* KRS_TEMPERATURE = "/Temperature";
inline constexpr const char* KRS_SHELL_THICKNESS = "/ShellThickness";
inline constexpr const char* KRS_DEFORMATION_DEGREE = "/DeformationDegree";
inline constexpr const char* KRS_ELEMENT_NODAL = "/ElementNodal";
inline constexpr const char* KRS_NODAL = "/Nodal";
inline constexpr const char* KRS_ELEMENT_NODAL_TENSOR = "ELEMENT_NODAL_TENSOR";
inline constexpr const char* KRS_SCANINFO = "/SCANINFO";
inline constexpr const char* KRS_DATA = "/DATA";
inline constexpr const char* KRS_INTERN_PATH_NAME_SYSTEM = "/INTERN_PATH_NAME_SYSTEM";
inline constexpr const char* KRS_RESULTS = "/Results/";
inline constexpr const char* KRS_RESULTS_CRITICAL = "/Results/Critical/";
inline constexpr const char* KRS_RESULTS_CRITICAL_EQSTRESS = "/Results/Critical/EQSTRESS/";
inline constexpr const char* KRS_RESULTS_CRITICAL_RAINFLOW = "/Results/Critical/Rainflow/";
inline constexpr const char* KRS_RESULTS_CRITICAL_HAIGH = "/Results/Critical/Haigh/";
inline constexpr const char* KRS_RESULTS_CRITICAL_SNCURVE = "/Results/Critical/SNCurve/";
inline constexpr const char* KRS_RESULTS_DETAILED = "/Results/DetailedResults/";
inline constexpr const char* KRS_RESULTS_DETAILED_EQSTRESS = "/Results/DetailedResults/EQSTRESS/";
inline constexpr const char* KRS_RESULTS_DETAILED_HAIGH = "/Results/DetailedResults/Haigh/";
inline constexpr const char* KRS_RESULTS_DETAILED_SNCURVE = "/Results/DetailedResults/SNCurve/";
inline constexpr const char* KRS_STRUCTURE = "/Structure/";
inline constexpr const char* KRS_STRUCTURE_NODES = "/Structure/Nodes/";
inline constexpr const char* KRS_STRUCTURE_ELEMENTS = "/Structure/Elements/";
inline constexpr const char* KRS_STRUCTURE_PROPERTIES = "/Structure/Properties/";
inline constexpr const char* KRS_STRUCTURE_GROUPS = "/Structure/Groups/";
inline constexpr const char* KRS_NEW_GROUPS = "/NewGroups/";
inline constexpr const char* KRS_LAYER_TOP = "top";
inline constexpr const char* KRS_LAYER_BOTTOM = "bottom";
inline constexpr const char* KRS_STRESS_BASED = "Stress based assessment";
inline constexpr const char* KRS_FORCE_BASED = "Force based assessment";
inline constexpr const char* KRS_LABEL_JOINT = "Joint ";
inline constexpr const char* KRS_LABEL_CENTER = "CenterLab: ";
inline constexpr const char* KRS_LABEL_LOCATION = "Location: ";
inline constexpr const char* KRS_LABEL_ANGLE = "Angle: ";
inline constexpr const char* KRS_LABEL_ELEMENT = "Elem Label: ";
inline constexpr const char* KRS_LABEL_PROPERTY = "Prop ID: ";
inline constexpr const char* KRS_LABEL_ASSESSED = "Assessed Elements: ";
inline constexpr const char* KRS_LABEL_DIRECTION = "Crit.Direction: ";
inline constexpr const char* KRS_NOT_ANALYSED_FILTERED = "Not Analysed (filtered)";
inline constexpr const char* KRS_NOT_ANALYSED = "Not Analysed";
