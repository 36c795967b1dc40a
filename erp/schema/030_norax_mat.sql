-- Schema NORAX_MAT: materials, suppliers, purchase orders and their physical conference.
-- Keys are numeric (Oracle NUMBER), date-times are timestamp, codes are text. Each key taken from
-- a sequence has the sequence schema.sq_<table>.

CREATE TABLE IF NOT EXISTS norax_mat.unidade_medida (
  codigo_unidade_medida varchar(6) PRIMARY KEY,
  descricao varchar(60) NOT NULL
);

CREATE TABLE IF NOT EXISTS norax_mat.almoxarifado (
  codigo_almoxarifado numeric(6) PRIMARY KEY,
  codigo_empresa numeric(4) NOT NULL REFERENCES norax_fis.empresa,
  descricao varchar(60) NOT NULL
);

-- TIPO_MATERIAL 'M' = material bought and conferred; others (e.g. 'S' service, 'P' asset) are
-- not offered by the conference's material lookup.
CREATE TABLE IF NOT EXISTS norax_mat.material (
  codigo_material numeric(10) PRIMARY KEY,
  nome varchar(120) NOT NULL,
  codigo_unidade_medida varchar(6) NOT NULL REFERENCES norax_mat.unidade_medida,
  enderecamento varchar(30),
  tipo_material varchar(1) NOT NULL DEFAULT 'M',
  codigo_almoxarifado numeric(6) REFERENCES norax_mat.almoxarifado
);
CREATE INDEX IF NOT EXISTS material_nome ON norax_mat.material (nome);

CREATE OR REPLACE VIEW norax_mat.v_material AS
  SELECT m.codigo_material, m.nome, m.codigo_unidade_medida, m.enderecamento, m.tipo_material,
         m.codigo_almoxarifado
    FROM norax_mat.material m;

-- Blocking history: the latest row by DATA tells whether the material is blocked ('B') or
-- released ('D'); a material without rows is released.
CREATE SEQUENCE IF NOT EXISTS norax_mat.sq_historico_bloqueio_material;
CREATE TABLE IF NOT EXISTS norax_mat.historico_bloqueio_material (
  id_historico_bloqueio_material numeric(12) PRIMARY KEY
    DEFAULT nextval('norax_mat.sq_historico_bloqueio_material'),
  codigo_material numeric(10) NOT NULL REFERENCES norax_mat.material,
  data timestamp NOT NULL,
  tipo varchar(1) NOT NULL CHECK (tipo IN ('B', 'D')),
  motivo varchar(200),
  usuario varchar(63)
);
CREATE INDEX IF NOT EXISTS historico_bloqueio_material_material
  ON norax_mat.historico_bloqueio_material (codigo_material, data);

-- CGC: CNPJ (14 digits, TIPO_PESSOA 'J') or CPF (11 digits, 'F'); CGC_MATRIZ: the head office's
-- CNPJ of a branch (null for a head office or a person). CONTA_CONTABIL: the supplier's account
-- in the online accounting; an invoice of a supplier without one cannot be accounted.
CREATE TABLE IF NOT EXISTS norax_mat.fornecedor (
  codigo_fornecedor numeric(10) PRIMARY KEY,
  razao_social varchar(100) NOT NULL,
  cgc varchar(14),
  cgc_matriz varchar(14),
  tipo_pessoa varchar(1) NOT NULL DEFAULT 'J' CHECK (tipo_pessoa IN ('J', 'F')),
  conta_contabil varchar(20)
);
CREATE INDEX IF NOT EXISTS fornecedor_cgc ON norax_mat.fornecedor (cgc);

CREATE TABLE IF NOT EXISTS norax_mat.local_entrega (
  sequencial_local_entrega numeric(10) PRIMARY KEY,
  codigo_empresa numeric(4) REFERENCES norax_fis.empresa,
  descricao_local varchar(100) NOT NULL
);

-- Purchase orders. REDESPACHO 1 = redispatch order; SITUACAO_REDESPACHO 'P' (or null) waiting,
-- 'F' counted, 'A' accepted, 'R' refused, 'C' concluded.
CREATE TABLE IF NOT EXISTS norax_mat.ordem_compra (
  ano_ordem_compra numeric(4) NOT NULL,
  numero_ordem_compra numeric(10) NOT NULL,
  codigo_empresa numeric(4) NOT NULL REFERENCES norax_fis.empresa,
  codigo_fornecedor numeric(10) NOT NULL REFERENCES norax_mat.fornecedor,
  numero_ordem varchar(20),
  data_emissao timestamp NOT NULL,
  data_aprovado timestamp,
  aprovado varchar(1) NOT NULL DEFAULT 'N',
  data_criacao timestamp NOT NULL,
  usuario_criacao varchar(63) NOT NULL,
  data_faturamento timestamp,
  previsao_entrega timestamp,
  direta numeric(1) NOT NULL DEFAULT 0,
  observacao varchar(500),
  sequencial_local_entrega numeric(10) REFERENCES norax_mat.local_entrega,
  sequencial_transportadora numeric(10) REFERENCES norax_mat.fornecedor,
  redespacho numeric(1) NOT NULL DEFAULT 0,
  situacao_redespacho varchar(1),
  usuario_fechamento_redespacho varchar(63),
  data_fechamento_redespacho timestamp,
  data_chegada_redespacho timestamp,
  documento_redespacho varchar(30),
  PRIMARY KEY (ano_ordem_compra, numero_ordem_compra)
);
-- The main lists search by company and expected delivery date.
CREATE INDEX IF NOT EXISTS ordem_compra_empresa_previsao
  ON norax_mat.ordem_compra (codigo_empresa, previsao_entrega);

-- Ordered items: the quantities the conference procedure copies into a new conference; the
-- conference screens never show them (blind count).
CREATE TABLE IF NOT EXISTS norax_mat.item_ordem_compra (
  ano_ordem_compra numeric(4) NOT NULL,
  numero_ordem_compra numeric(10) NOT NULL,
  sequencial_item numeric(6) NOT NULL,
  codigo_material numeric(10) NOT NULL REFERENCES norax_mat.material,
  quantidade numeric(15,4) NOT NULL,
  valor_unitario numeric(15,4),
  PRIMARY KEY (ano_ordem_compra, numero_ordem_compra, sequencial_item),
  FOREIGN KEY (ano_ordem_compra, numero_ordem_compra) REFERENCES norax_mat.ordem_compra
);

-- Entry invoices registered by the ERP's invoice entry. SITUACAO 'A' open, 'F' closed,
-- 'C' cancelled, 'D' divergence, 'V' warning, 'R' denied.
CREATE SEQUENCE IF NOT EXISTS norax_mat.sq_nota_entrada;
CREATE TABLE IF NOT EXISTS norax_mat.nota_entrada (
  sequencial_nota_entrada numeric(12) PRIMARY KEY DEFAULT nextval('norax_mat.sq_nota_entrada'),
  nota_entrada numeric(10) NOT NULL,
  serie varchar(3) NOT NULL,
  codigo_fornecedor numeric(10) NOT NULL REFERENCES norax_mat.fornecedor,
  codigo_empresa numeric(4) NOT NULL REFERENCES norax_fis.empresa,
  situacao varchar(1) NOT NULL DEFAULT 'A',
  data_emissao timestamp,
  data_entrada timestamp,
  chave_acesso_nfe varchar(44),
  valor_total numeric(15,2)
);
CREATE INDEX IF NOT EXISTS nota_entrada_documento
  ON norax_mat.nota_entrada (nota_entrada, serie, codigo_fornecedor, codigo_empresa);

-- Physical conferences of an order (several per order possible, newest = highest id).
-- SITUACAO 'A' (or null) created, 'E' being counted, 'F' closed by the user, 'C' concluded.
CREATE SEQUENCE IF NOT EXISTS norax_mat.sq_conferencia_fisica_oc;
CREATE TABLE IF NOT EXISTS norax_mat.conferencia_fisica_oc (
  id_conferencia_fisica_oc numeric(12) PRIMARY KEY,
  ano_ordem_compra numeric(4) NOT NULL,
  numero_ordem_compra numeric(10) NOT NULL,
  situacao varchar(1),
  numero_nota_entrada numeric(10),
  serie varchar(3),
  codigo_fornecedor_nota numeric(10) REFERENCES norax_mat.fornecedor,
  chave_acesso_nfe varchar(44),
  sequencial_nota_entrada numeric(12) REFERENCES norax_mat.nota_entrada,
  usuario_criacao varchar(63),
  data_criacao timestamp,
  usuario_fechamento varchar(63),
  data_fechamento timestamp,
  origem_receb_parcial numeric(1),
  FOREIGN KEY (ano_ordem_compra, numero_ordem_compra) REFERENCES norax_mat.ordem_compra
);
CREATE INDEX IF NOT EXISTS conferencia_fisica_oc_ordem
  ON norax_mat.conferencia_fisica_oc (ano_ordem_compra, numero_ordem_compra);
CREATE INDEX IF NOT EXISTS conferencia_fisica_oc_nota
  ON norax_mat.conferencia_fisica_oc (sequencial_nota_entrada);

-- Counted items. ORIGEM 'A' (or null) = copied from the order by the conference procedure, with
-- the ordered quantity in QUANTIDADE_PEDIDA; 'M' = added by hand during the count.
CREATE SEQUENCE IF NOT EXISTS norax_mat.sq_item_conferencia_fisica_oc;
CREATE TABLE IF NOT EXISTS norax_mat.item_conferencia_fisica_oc (
  id_item_conferencia_fisica_oc numeric(12) PRIMARY KEY,
  id_conferencia_fisica_oc numeric(12) NOT NULL REFERENCES norax_mat.conferencia_fisica_oc,
  ano_ordem_compra numeric(4) NOT NULL,
  numero_ordem_compra numeric(10) NOT NULL,
  codigo_material numeric(10) REFERENCES norax_mat.material,
  quantidade_conferida numeric(15,4),
  quantidade_pedida numeric(15,4),
  origem varchar(1),
  nome_material varchar(120),
  unidade_medida varchar(6),
  old_nome_material varchar(120),
  old_unidade_medida varchar(6)
);
CREATE INDEX IF NOT EXISTS item_conferencia_fisica_oc_conferencia
  ON norax_mat.item_conferencia_fisica_oc (id_conferencia_fisica_oc, codigo_material);
CREATE INDEX IF NOT EXISTS item_conferencia_fisica_oc_ordem
  ON norax_mat.item_conferencia_fisica_oc (ano_ordem_compra, numero_ordem_compra);

-- Releases (a truck has arrived). ID_CONFERENCIA_FISICA_OC is the conference of the order that
-- was current at release time, also on the rows of the other orders released with it, until
-- their own conference is generated and takes the row over.
CREATE SEQUENCE IF NOT EXISTS norax_mat.sq_liberacao_confere_fisica;
CREATE TABLE IF NOT EXISTS norax_mat.liberacao_confere_fisica (
  id_liberacao_confere_fisica numeric(12) PRIMARY KEY,
  ano_ordem_compra numeric(4) NOT NULL,
  numero_ordem_compra numeric(10) NOT NULL,
  id_conferencia_fisica_oc numeric(12) REFERENCES norax_mat.conferencia_fisica_oc,
  placa_veiculo varchar(10),
  nome_motorista varchar(60),
  chave_acesso_nfe varchar(44),
  usuario_liberacao varchar(63),
  data_liberacao timestamp,
  FOREIGN KEY (ano_ordem_compra, numero_ordem_compra) REFERENCES norax_mat.ordem_compra
);
CREATE INDEX IF NOT EXISTS liberacao_confere_fisica_ordem
  ON norax_mat.liberacao_confere_fisica (ano_ordem_compra, numero_ordem_compra,
                                         id_conferencia_fisica_oc);
CREATE INDEX IF NOT EXISTS liberacao_confere_fisica_conferencia
  ON norax_mat.liberacao_confere_fisica (id_conferencia_fisica_oc);

-- Items of a redispatch order to be counted (created by GERA_ORDEM_COMPRA_REDESPACHO).
CREATE SEQUENCE IF NOT EXISTS norax_mat.sq_ordem_compra_redespacho;
CREATE TABLE IF NOT EXISTS norax_mat.ordem_compra_redespacho (
  id_ordem_compra_redespacho numeric(12) PRIMARY KEY,
  ano_ordem_compra numeric(4) NOT NULL,
  numero_ordem_compra numeric(10) NOT NULL,
  codigo_material numeric(10) NOT NULL REFERENCES norax_mat.material,
  quantidade numeric(15,4),
  quantidade_conferida numeric(15,4),
  FOREIGN KEY (ano_ordem_compra, numero_ordem_compra) REFERENCES norax_mat.ordem_compra
);
CREATE INDEX IF NOT EXISTS ordem_compra_redespacho_ordem
  ON norax_mat.ordem_compra_redespacho (ano_ordem_compra, numero_ordem_compra);

-- Per-user rights of the blind conference, per company. USUARIO is the database user name as
-- session_user gives it. A row at all allows releasing; LIBERAR/CONFERIR 1 preset the filters
-- and allow conferring (null = 0).
CREATE TABLE IF NOT EXISTS norax_mat.parametro_mat_conf_cega (
  codigo_empresa numeric(4) NOT NULL REFERENCES norax_fis.empresa,
  usuario varchar(63) NOT NULL,
  liberar numeric(1),
  conferir numeric(1),
  PRIMARY KEY (codigo_empresa, usuario)
);

-- Bar-code output set-up of a material in a company: TIPO_CODIGO_BARRA 0 simple, 1 prefix 2.
CREATE TABLE IF NOT EXISTS norax_mat.material_saida_codbarras (
  codigo_material numeric(10) NOT NULL REFERENCES norax_mat.material,
  codigo_empresa numeric(4) NOT NULL REFERENCES norax_fis.empresa,
  tipo_codigo_barra numeric(1),
  PRIMARY KEY (codigo_material, codigo_empresa)
);
