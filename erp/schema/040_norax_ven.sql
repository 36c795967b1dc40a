-- Schema NORAX_VEN: label layouts, products, sales orders and product receptions; and the
-- material parameters of NORAX_MAT that point at a label layout.

-- Layout header. NOVO_LAYOUT 1 = template layout (ZPL text per printer resolution in
-- LAYOUT_ETIQUETA (203 dpi), LAYOUT_ETIQUETA_300DPI, LAYOUT_ETIQUETA_600DPI), otherwise a field
-- layout built from its records and fields. SQL is the layout's data query with named
-- parameters (:QUANTIDADE, :CODIGO_PRODUTO, ...). ATIVO 0 = inactive. DATA_UTILIZACAO and
-- USUARIO_UTILIZACAO record the last use (PKG_LAYOUT_EXP.SETAR_DATA_UTILIZACAO).
CREATE SEQUENCE IF NOT EXISTS norax_ven.sq_layout_exp;
CREATE TABLE IF NOT EXISTS norax_ven.layout_exp (
  id_layout_exp numeric(10) PRIMARY KEY DEFAULT nextval('norax_ven.sq_layout_exp'),
  descricao varchar(100) NOT NULL,
  prefixo varchar(30),
  extensao varchar(10),
  tipo varchar(10),
  id_idioma numeric(4),
  sql text,
  ativo numeric(1) NOT NULL DEFAULT 1,
  novo_layout numeric(1),
  layout_etiqueta text,
  layout_etiqueta_300dpi text,
  layout_etiqueta_600dpi text,
  data_utilizacao timestamp,
  usuario_utilizacao varchar(63),
  quantidade_utilizacao numeric(12) NOT NULL DEFAULT 0
);

-- One record = one line of printer text; FIXO 1 = fixed-width record.
CREATE SEQUENCE IF NOT EXISTS norax_ven.sq_layout_exp_registro;
CREATE TABLE IF NOT EXISTS norax_ven.layout_exp_registro (
  id_layout_exp_registro numeric(10) PRIMARY KEY
    DEFAULT nextval('norax_ven.sq_layout_exp_registro'),
  id_layout_exp numeric(10) NOT NULL REFERENCES norax_ven.layout_exp ON DELETE CASCADE,
  ordem numeric(4) NOT NULL,
  fixo numeric(1),
  descricao varchar(100)
);
CREATE INDEX IF NOT EXISTS layout_exp_registro_layout
  ON norax_ven.layout_exp_registro (id_layout_exp, ordem);

-- Fields of a record. TIPO 'V' = value of a data-query column named by CONTEUDO, 'U' = such a
-- value holding hexadecimal UTF-16 text, anything else = CONTEUDO as constant text.
CREATE SEQUENCE IF NOT EXISTS norax_ven.sq_layout_exp_campo;
CREATE TABLE IF NOT EXISTS norax_ven.layout_exp_campo (
  id_layout_exp_campo numeric(10) PRIMARY KEY DEFAULT nextval('norax_ven.sq_layout_exp_campo'),
  id_layout_exp_registro numeric(10) NOT NULL
    REFERENCES norax_ven.layout_exp_registro ON DELETE CASCADE,
  ordem numeric(4) NOT NULL,
  tipo varchar(1),
  formato varchar(60),
  tamanho numeric(5),
  conteudo varchar(4000),
  nome varchar(60),
  elimina_espaco_vazio numeric(1)
);
CREATE INDEX IF NOT EXISTS layout_exp_campo_registro
  ON norax_ven.layout_exp_campo (id_layout_exp_registro, ordem);

-- PKG_LAYOUT_EXP.SETAR_DATA_UTILIZACAO: marks a layout as used now by the current user and
-- counts the use. An unknown layout id changes nothing.
CREATE OR REPLACE FUNCTION norax_ven.pkg_layout_exp_setar_data_utilizacao(p_id_layout_exp numeric)
RETURNS void
LANGUAGE sql AS $$
  UPDATE norax_ven.layout_exp
     SET data_utilizacao = norax.sysdate(),
         usuario_utilizacao = session_user,
         quantidade_utilizacao = quantidade_utilizacao + 1
   WHERE id_layout_exp = p_id_layout_exp
$$;

-- Material parameters per company (NORAX_MAT): the material-label layout and how many days
-- ahead a production date may lie.
CREATE TABLE IF NOT EXISTS norax_mat.parametro_materiais (
  codigo_empresa numeric(4) PRIMARY KEY REFERENCES norax_fis.empresa,
  id_layout_etq_material numeric(10) REFERENCES norax_ven.layout_exp,
  dias_futuros_estoque numeric(4)
);

-- Products of the production side; each belongs to a material, a group and a warehouse.
-- TIPO_PECA classifies the cut (used by raw-material returns).
CREATE TABLE IF NOT EXISTS norax_ven.produto (
  sequencial_produto numeric(10) PRIMARY KEY,
  codigo_produto varchar(20) NOT NULL UNIQUE,
  descricao varchar(120) NOT NULL,
  codigo_material numeric(10) REFERENCES norax_mat.material,
  id_grupo numeric(10),
  codigo_almoxarifado numeric(6) REFERENCES norax_mat.almoxarifado,
  codigo_unidade_medida varchar(6) REFERENCES norax_mat.unidade_medida,
  tipo_peca varchar(10)
);
CREATE INDEX IF NOT EXISTS produto_material ON norax_ven.produto (codigo_material);

-- Product descriptions per language.
CREATE TABLE IF NOT EXISTS norax_ven.produto_pcp (
  sequencial_produto numeric(10) NOT NULL REFERENCES norax_ven.produto,
  id_idioma numeric(4) NOT NULL,
  descricao varchar(200) NOT NULL,
  PRIMARY KEY (sequencial_produto, id_idioma)
);

CREATE TABLE IF NOT EXISTS norax_ven.ordem_venda (
  id_ordem_venda numeric(12) PRIMARY KEY,
  codigo_empresa numeric(4) REFERENCES norax_fis.empresa,
  id_destino_abate numeric(10),
  data_emissao timestamp
);

CREATE TABLE IF NOT EXISTS norax_ven.recepcao_produto (
  id_recepcao_produto numeric(12) PRIMARY KEY,
  codigo_empresa numeric(4) REFERENCES norax_fis.empresa,
  data_recepcao timestamp NOT NULL
);
