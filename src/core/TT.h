#pragma once

#include "framework/LocalizedText.h"

// The texts the user reads, each looked up once per run by its key with the
// English default the program carries. Call them as TT::REP_Found().
namespace TT {

using fw::LocalizedConstant;

// Result report
inline const LocalizedConstant REP_Found{"TT.REP_Found", " was found!"};
inline const LocalizedConstant REP_Unknown{"TT.REP_Unknown", "Unknown word."};
inline const LocalizedConstant REP_Baseform{"TT.REP_Baseform", "Baseform: "};
inline const LocalizedConstant REP_PartOfSpeech{"TT.REP_PartOfSpeech", "Part of speech: "};
inline const LocalizedConstant REP_Subjects{"TT.REP_Subjects", "Subject groups: "};
inline const LocalizedConstant REP_Synonyms{"TT.REP_Synonyms", "Synonyms..."};
inline const LocalizedConstant REP_Continuation{"TT.REP_Continuation", "Possible continuation..."};
inline const LocalizedConstant REP_Similar{"TT.REP_Similar", "Similar to..."};
inline const LocalizedConstant REP_Ending{"TT.REP_Ending", "Words with this ending..."};
inline const LocalizedConstant REP_Fragment{"TT.REP_Fragment", "Other words with this fragment..."};
inline const LocalizedConstant REP_MoreAnalysis{"TT.REP_MoreAnalysis", "Please wait for more analysis..."};
inline const LocalizedConstant REP_MoreSuggestions{"TT.REP_MoreSuggestions", "Please wait for more suggestions..."};
inline const LocalizedConstant REP_Source{"TT.REP_Source", "List of sources: "};
inline const LocalizedConstant REP_Nouns{"TT.REP_Nouns", "Nouns..."};
inline const LocalizedConstant REP_Verbs{"TT.REP_Verbs", "Verbs..."};
inline const LocalizedConstant REP_Adjectives{"TT.REP_Adjectives", "Adjectives..."};
// Part-of-speech labels: stored by the online clients and compared by the
// report, so both sides must call the same constant.
inline const LocalizedConstant REP_Noun{"TT.REP_Noun", "Noun"};
inline const LocalizedConstant REP_Verb{"TT.REP_Verb", "Verb"};
inline const LocalizedConstant REP_Adjective{"TT.REP_Adjective", "Adjective"};
inline const LocalizedConstant REP_Neuter{"TT.REP_Neuter", "Neuter"};
inline const LocalizedConstant REP_FirstName{"TT.REP_FirstName", "Proper first name"};
inline const LocalizedConstant REP_LastName{"TT.REP_LastName", "Proper surname"};
inline const LocalizedConstant REP_UnknownType{"TT.REP_UnknownType", "Unknown"};
inline const LocalizedConstant REP_SystemDictionary{"TT.REP_SystemDictionary", "System Spell Checker"};

// Contextual menus; a caption is also the command it stands for.
inline const LocalizedConstant MEN_Search{"TT.MEN_Search", "Search "};
inline const LocalizedConstant MEN_At{"TT.MEN_At", " at..."};
inline const LocalizedConstant MEN_CopyWord{"TT.MEN_CopyWord", "Copy word"};
inline const LocalizedConstant MEN_AppendWord{"TT.MEN_AppendWord", "Append word"};
inline const LocalizedConstant MEN_NewWindow{"TT.MEN_NewWindow", "Open new window"};
inline const LocalizedConstant MEN_NoWord{"TT.MEN_NoWord", "No word selected!"};

// Menu bars; "&" marks the access letter.
inline const LocalizedConstant MM_EditMenu{"TT.MM_EditMenu", "&Edit"};
inline const LocalizedConstant MM_Cut{"TT.MM_Cut", "Cu&t"};
inline const LocalizedConstant MM_Copy{"TT.MM_Copy", "&Copy"};
inline const LocalizedConstant MM_Paste{"TT.MM_Paste", "&Paste"};
inline const LocalizedConstant MM_Delete{"TT.MM_Delete", "Delete"};
inline const LocalizedConstant MM_SelectAll{"TT.MM_SelectAll", "Select &All"};
inline const LocalizedConstant MM_FileMenu{"TT.MM_FileMenu", "&File"};
inline const LocalizedConstant MM_Close{"TT.MM_Close", "Close Window"};
// Linux has no application menu: the windows' menus carry Quit and a Help
// menu holds About.
inline const LocalizedConstant MM_HelpMenu{"TT.MM_HelpMenu", "&Help"};
inline const LocalizedConstant MM_Quit{"TT.MM_Quit", "&Quit"};

// Message boxes, window titles, About box. Lines end in a carriage return.
inline const LocalizedConstant ERR_Title{"TT.ERR_Title", "Program Error!"};
inline const LocalizedConstant ERR_Internet{"TT.ERR_Internet",
    "The internet connection has failed!\r\r"
    "Either the servers are down or your internet connection isn't working."};
inline const LocalizedConstant WIN_Title{"TT.WIN_Title", "Result of "};
inline const LocalizedConstant WIN_Result{"TT.WIN_Result", "Result"};
inline const LocalizedConstant LIC_AboutApp{"TT.LIC_AboutApp", "About Vocabularista"};
inline const LocalizedConstant LIC_CopyrightInfo{"TT.LIC_CopyrightInfo",
    "Vocabularista 1.0\r"
    "Made by the Vocabularista developers.\r"
    "Comments and suggestions: the project's issue tracker."};

} // namespace TT
