#ifndef SELVAR_THEMING_H
#define SELVAR_THEMING_H

#include <fox-1.6/fx.h>

#include <vector>

namespace FX {
class ThemeImage;
}
class FXArchive;
class FXArchiveBuffer;

/// One entry of a theme's name tables: the member a picture goes to and
/// the name of its file in the theme's archive
struct ThemingEntry {
  FX::ThemeImage** member; ///< Member that receives the picture
  FX::FXString     name;   ///< File name in the archive, marks and extension included
};

/*
 * The theme resources of the shop application's skin: 25 colours, the
 * icons and the widget pictures, read from the theme folder below the
 * program's folder:
 *
 * - "/theme/icon.z": the icons (PNG, scaled by 0.41) and the same pictures
 *   again as small icons (scaled by 0.23, members ending in _petit);
 * - "/theme/widget.z": the widget pictures (JPEG) and the sliced pictures
 *   whose file names carry their stretch marks (scaled by 0.41 with their
 *   marks, except the home page "accueil");
 * - "/theme/accueil.jpg": the home page picture (fond_accueil).
 *
 * Both archives are in the program's own archive format. A member's name
 * is its file name up to the first dot; a file listed twice in a table
 * fills a second member with the suffix _2 (then _3, _4). A missing entry
 * leaves its member null and is written to the diagnostic log; an entry
 * that cannot be decoded leaves a 1 x 1 picture without pixels.
 *
 * Widgets copy or share the pictures when they are constructed, so a theme
 * is loaded and made current (currentTheme) before them and outlives them.
 * The theme owns its pictures. Loading again puts new pictures in the
 * members but keeps the earlier ones until the theme is deleted: widgets
 * built before the reload still show their pixels.
 *
 * A theme comes from outside, so what it may cost is bounded: each kind of
 * picture has a largest size in pixels (checked from the file's header,
 * before anything is decoded), and the pictures a load keeps may not hold
 * more than maxThemeBytes together. A picture refused for either reason is
 * logged and left as a 1 x 1 picture without pixels, like one that cannot
 * be decoded.
 */
class Theming {
public:
  FX::FXColor colors[25];  ///< Colours given by setColors
  FX::ThemeImage *logoselvar, *pelmoraDistribution, *fond_accueil, *accueil, *entete, *group0, *group1, *tab;
  FX::ThemeImage *barre_bouton, *accueil_entete, *titre_vente, *titre_achat, *titre_article, *titre_caisse;
  FX::ThemeImage *titre_configurer, *bouton, *bouton_dessus, *bouton_enfonce, *bouton_inactif;
  FX::ThemeImage *bouton_fx_dessus, *page_pied, *back_menu, *groupbox, *back_bouton, *back_bouton_enfonce;
  FX::ThemeImage *onglet_gauche_corps, *onglet_haut_corps, *bouton_menu_vente, *bouton_menu_achat;
  FX::ThemeImage *bouton_menu_article, *bouton_menu_caisse, *bouton_menu_configurer, *bouton_menu_multi;
  FX::ThemeImage *bouton_menu_vente_dessus, *bouton_menu_achat_dessus, *bouton_menu_article_dessus;
  FX::ThemeImage *bouton_menu_caisse_dessus, *bouton_menu_configurer_dessus, *bouton_menu_multi_dessus;
  FX::ThemeImage *bouton_clavier, *line_vertical, *bouton_titre1, *bouton_titre1_2, *bouton_titre1_3;
  FX::ThemeImage *gestion_client, *gestion_fournisseur, *gestion_caisse, *gestion_stock, *gestion_configurer;
  FX::ThemeImage *gestion_multi, *client_vente, *client_devis, *client_bon_achat, *client_retour;
  FX::ThemeImage *client_client, *fournisseur_achat, *fournisseur_reception, *fournisseur_reservation;
  FX::ThemeImage *fournisseur_retour, *fournisseur_controle, *fournisseur_retour_2, *caisse_caisse;
  FX::ThemeImage *caisse_statistique, *caisse_edition, *stock_article, *stock_referentiel, *stock_entree;
  FX::ThemeImage *stock_sortie, *stock_inventaire, *configurer_magasin, *configurer_materiel;
  FX::ThemeImage *configurer_theme, *configurer_support, *configurer_service, *multi_connection, *multi_site;
  FX::ThemeImage *divers_changer_vendeur, *divers_sauvegarde, *divers_quitter, *divers_clavier;
  FX::ThemeImage *divers_fermer1, *divers_fleche_haut, *divers_fleche_bas, *divers_fleche_droite;
  FX::ThemeImage *divers_fleche_gauche, *divers_nouveau, *divers_dossier, *divers_recharger, *message_erreur;
  FX::ThemeImage *message_warning, *message_info, *etat_bloquer, *etat_selectionner, *etat_photo;
  FX::ThemeImage *etat_poubelle2, *etat_ecommerce, *etat_catalogue, *etat_nouveau, *etat_cocher;
  FX::ThemeImage *etat_prixnet, *etat_prixbloque, *poubelle, *prixnet, *prixbloque, *ecommerce, *catalogue;
  FX::ThemeImage *dossier, *dossier_suppr, *prixnet_inactif_2, *prixnet_inactif, *prixnet_inactif_3;
  FX::ThemeImage *prixnet_inactif_4, *afficher, *graphique, *n_1, *pourcentage, *client_vente_petit;
  FX::ThemeImage *client_devis_petit, *client_bon_achat_petit, *client_retour_petit, *client_client_petit;
  FX::ThemeImage *fournisseur_achat_petit, *fournisseur_reception_petit, *fournisseur_reservation_petit;
  FX::ThemeImage *fournisseur_controle_petit, *fournisseur_retour_petit, *fournisseur_fournisseur_petit;
  FX::ThemeImage *caisse_caisse_petit, *caisse_statistique_petit, *caisse_edition_petit, *stock_article_petit;
  FX::ThemeImage *stock_referentiel_petit, *stock_entree_petit, *stock_sortie_petit, *stock_inventaire_petit;
  FX::ThemeImage *configurer_magasin_petit, *configurer_materiel_petit, *configurer_theme_petit;
  FX::ThemeImage *configurer_support_petit, *multi_connection_petit, *configurer_service_petit;
public:
  /// Largest icon or small icon, in pixels: icons are shown at 0.41 or 0.23
  /// of their size, some tens of pixels wide
  static constexpr FX::FXlong maxIconPixels = 512 * 512;

  /// Largest widget picture (bands drawn as they are), in pixels
  static constexpr FX::FXlong maxWidgetPixels = 4096 * 1024;

  /// Largest sliced picture, in pixels: the home page's band is a little
  /// over 1000 columns, the others are buttons and frames
  static constexpr FX::FXlong maxSlicedPixels = 2048 * 1024;

  /// Largest home picture ("/theme/accueil.jpg"), in pixels: a 4K screen
  static constexpr FX::FXlong maxHomePixels = FX::FXlong(1) << 23;

  /// Most bytes of pixels the pictures in the members may hold together: a
  /// theme for a 4K screen holds some 80 MB
  static constexpr FX::FXlong maxThemeBytes = FX::FXlong(96) << 20;
private:
  struct PictureRule;
  std::vector<ThemingEntry> iconTable;      // Icons, scaled by 0.41
  std::vector<ThemingEntry> smallIconTable; // Small icons, scaled by 0.23
  std::vector<ThemingEntry> widgetTable;    // Widget pictures, as they are
  std::vector<ThemingEntry> slicedTable;    // Sliced pictures, decoded for their marks
  std::vector<FX::ThemeImage*> retired;     // Pictures of earlier loads, which widgets may still show
  FX::FXlong held;                          // Bytes of pixels of the pictures in the members
private:
  void store(FX::ThemeImage** member, FX::ThemeImage* image);
  bool admit(const FX::FXString& name, FX::FXint w, FX::FXint h, const PictureRule& rule);
  FX::ThemeImage* loadPicture(FX::FXApp* app, const FX::FXString& name, const FXArchiveBuffer& bytes,
                              const PictureRule& rule);
  void loadIconTable(FX::FXApp* app, const FXArchive& archive, const std::vector<ThemingEntry>& table,
                     const PictureRule& rule, const char* missing);
private:
  Theming(const Theming&) = delete;
  Theming& operator=(const Theming&) = delete;
public:
  /// Empty theme: no picture loaded, colours 0
  Theming();

  /// Set the 25 colours and give seven of them to the application (base,
  /// fore, border, selection, tooltip colours)
  void setColors(FX::FXApp* app);

  /// Load the widget pictures, the sliced pictures and the home picture from
  /// folder/theme (the program's folder, without a trailing "/"); false when
  /// the widget archive cannot be opened (nothing is loaded)
  bool loadWidgets(FX::FXApp* app, const FX::FXString& folder);

  /// Load the icons and the small icons from folder/theme; false when the
  /// icon archive cannot be opened (nothing is loaded)
  bool loadIcons(FX::FXApp* app, const FX::FXString& folder);

  /// The icon table
  const std::vector<ThemingEntry>& icons() const { return iconTable; }

  /// The small-icon table
  const std::vector<ThemingEntry>& smallIcons() const { return smallIconTable; }

  /// The widget-picture table
  const std::vector<ThemingEntry>& widgets() const { return widgetTable; }

  /// The sliced-picture table
  const std::vector<ThemingEntry>& slicedWidgets() const { return slicedTable; }

  /// Bytes of pixels the pictures in the members hold
  FX::FXlong heldBytes() const { return held; }

  /// Delete every picture loaded, those of earlier loads included
  ~Theming();
};

/// The theme in force; null unless an application loads one and sets it
extern Theming* currentTheme;

#endif
